#include "shell/settings_store.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "shell/message_box.h"
#include "tests/shell/child_process.h"

namespace tamarind::shell {
namespace {

using testing::ChildProcess;

class RecordingBox final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

// A settings location of its own for each test. The store in this process
// finds it through QSettings' own path setting; helper processes through
// XDG_CONFIG_HOME, as the program does.
class StoreTest : public ::testing::Test {
protected:
    explicit StoreTest(const QString& base = QDir::tempPath())
        : m_dir(base + "/tamarind-store-XXXXXX") {}

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    QString folder() const { return m_dir.path() + "/Corvenna"; }
    QString file() const { return folder() + "/Tamarind50.conf"; }

    // The settings file as a user would find it on disk.
    QString disk_text() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void put_file(const QByteArray& text) {
        QDir().mkpath(folder());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    ChildProcess helper(const std::string& mode) {
        return ChildProcess(TAMARIND_STORE_HELPER, {mode},
                            {"XDG_CONFIG_HOME=" + m_dir.path().toStdString()});
    }

    // Files in the folder other than the settings file and the guard.
    QStringList strays() const {
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll("Tamarind50.conf");
        names.removeAll("Tamarind50.conf.guard");
        return names;
    }

    QTemporaryDir m_dir;
    RecordingBox m_box;
};

// ---- text forms -----------------------------------------------------------

TEST(IntegerText, OnlyPlainDecimalIntegersCount) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"39", 39},
        {"-1", -1},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"99999999999", {}},
        {"-2147483649", {}},
        {"abc", {}},
        {"12px", {}},
        {"", {}},
        {"-", {}},
        {"+5", {}},
        {" 5", {}},
        {"5 ", {}},
        {"0x10", {}},
        {"$10", {}},
        {"1e3", {}},
        {"1.0", {}},
        {"--1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_integer(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(format_integer(-1), "-1");
    EXPECT_EQ(format_integer(INT32_MIN), "-2147483648");
}

// ---- reading and writing --------------------------------------------------

TEST_F(StoreTest, FirstStartReadsDefaultsAndWritesText) {
    SettingsStore store(m_box);
    EXPECT_EQ(store.location(), file().toStdString());
    for (const SettingDefinition& s : kSettings) {
        if (s.kind == SettingKind::Boolean)
            EXPECT_EQ(store.read_boolean(s.name, s.default_value != 0), s.default_value != 0);
        else
            EXPECT_EQ(store.read_integer(s.name, s.default_value), s.default_value);
    }
    EXPECT_FALSE(QFile::exists(file())) << "reading must not create values";

    store.write_integer("Key4", 39);
    store.write_integer(kSoundMode, -1);
    store.write_boolean(kFullscreenMode, false);
    store.write_boolean(kSplashScreen, true);
    EXPECT_TRUE(m_box.errors.empty());

    // On disk as soon as each write returns, every one of them as text.
    const QString text = disk_text();
    for (const char* line : {"Key4=39", "SoundMode=-1", "FullscreenMode=0", "SplashScreen=1"})
        EXPECT_TRUE(text.contains(line)) << line << " in\n" << text.toStdString();
    QSettings raw(file(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("SoundMode").typeId(), QMetaType::QString);
    EXPECT_FALSE(store.read_boolean(kFullscreenMode, true));
}

TEST_F(StoreTest, StoredTextsAreReadByTheRules) {
    put_file(
        "[General]\n"
        "FullscreenMode=0\n"
        "SplashScreen=5\n"
        "SoundMode=7\n"
        "Key1=abc\n"
        "Key2=12px\n"
        "Key3=99999999999\n"
        "Key4=-39\n"
        "Key5=\n"
        "HiScore1=+12\n");
    SettingsStore store(m_box);
    EXPECT_FALSE(store.read_boolean(kFullscreenMode, true));
    EXPECT_TRUE(store.read_boolean(kSplashScreen, false));
    EXPECT_EQ(store.read_integer(kSoundMode, -1), 7);
    EXPECT_EQ(store.read_integer("Key1", 2), 2);
    EXPECT_EQ(store.read_integer("Key2", 3), 3);
    EXPECT_EQ(store.read_integer("Key3", 4), 4);
    EXPECT_EQ(store.read_integer("Key4", 39), -39);
    EXPECT_EQ(store.read_integer("Key5", 40), 40);
    EXPECT_EQ(store.read_integer(kHiScore1, 0), 0);
    EXPECT_TRUE(m_box.errors.empty());
}

TEST_F(StoreTest, ValuesThatAreNotTextReadAsMissing) {
    {
        QSettings raw(file(), QSettings::IniFormat);
        raw.setValue("Key1", QStringList{"5", "6"});
        raw.setValue("Key2", QByteArray("5"));
        raw.setValue("Key3", QDate(2024, 5, 1));  // an @Variant(...) entry
        raw.setValue("Key4", "5");
    }
    const QString text = disk_text();
    ASSERT_TRUE(text.contains("@ByteArray(5)") && text.contains("@Variant(")) << text.toStdString();
    SettingsStore store(m_box);
    EXPECT_EQ(store.read_integer("Key1", 2), 2);
    EXPECT_EQ(store.read_integer("Key2", 3), 3);
    EXPECT_EQ(store.read_integer("Key3", 4), 4);
    EXPECT_EQ(store.read_integer("Key4", 39), 5);
    EXPECT_TRUE(m_box.errors.empty());
}

// ---- failures --------------------------------------------------------------
// The tests run as root, where permissions stop nothing; these locations
// fail for everybody.

TEST_F(StoreTest, FailedWriteIsReportedByName) {
    ASSERT_TRUE(QDir().mkpath(file()));  // a folder where the file belongs
    SettingsStore store(m_box);
    EXPECT_TRUE(m_box.errors.empty());
    store.write_integer("Key1", 5);
    store.write_boolean(kFullscreenMode, false);
    EXPECT_EQ(store.write_high_score(kHiScore2, 12), 0);
    EXPECT_EQ(m_box.errors, (std::vector<std::string>{"Failed to set data for 'Key1'",
                                                      "Failed to set data for 'FullscreenMode'",
                                                      "Failed to set data for 'HiScore2'"}));
}

TEST_F(StoreTest, StoreThatCannotBeCreatedReadsDefaultsAndReportsWrites) {
    QFile blocker(folder());  // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(m_box);
    ASSERT_EQ(m_box.errors,
              std::vector<std::string>{"Failed to create key " + file().toStdString()});
    EXPECT_EQ(store.read_integer(kSoundMode, -1), -1);
    EXPECT_TRUE(store.read_boolean(kSplashScreen, true));
    store.write_integer(kSoundMode, 2);
    EXPECT_EQ(m_box.errors.back(), "Failed to set data for 'SoundMode'");
}

// ---- high scores ------------------------------------------------------------

TEST_F(StoreTest, HighScoreNeverLowersTheStoredOne) {
    SettingsStore mine(m_box);
    SettingsStore other(m_box);
    const int read_at_start = mine.read_integer(kHiScore1, 0);
    EXPECT_EQ(other.write_high_score(kHiScore1, 80), 80);
    // This instance's game ends above what it read at start, below the
    // other's score: the better one stays.
    ASSERT_GT(50, read_at_start);
    EXPECT_EQ(mine.write_high_score(kHiScore1, 50), 80);
    EXPECT_EQ(other.read_integer(kHiScore1, 0), 80);
    EXPECT_EQ(mine.write_high_score(kHiScore1, 81), 81);
    EXPECT_TRUE(disk_text().contains("HiScore1=81"));
    // A value that is not a number is no score to keep.
    put_file("[General]\nHiScore2=lots\n");
    EXPECT_EQ(mine.write_high_score(kHiScore2, 3), 3);
    // "Reset Hiscores" does lower them.
    mine.write_integer(kHiScore1, 0);
    mine.write_integer(kHiScore2, 0);
    EXPECT_EQ(other.read_integer(kHiScore1, -1), 0);
    EXPECT_EQ(other.read_integer(kHiScore2, -1), 0);
    EXPECT_TRUE(m_box.errors.empty());
}

// ---- two running instances ---------------------------------------------------
// On tmpfs a file is written in microseconds, so two writes fall in one
// millisecond and QSettings' own change detection (size and time in
// milliseconds) would miss the second: the place where a lost write shows.

class TwoInstancesTest : public StoreTest {
protected:
    TwoInstancesTest() : StoreTest(QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath()) {}
};

TEST_F(TwoInstancesTest, EachSeesTheOthersWritesAndNothingIsLost) {
    SettingsStore mine(m_box);
    ChildProcess other = helper("serve");
    for (int round = 0; round < 100; ++round) {
        // Single digits keep the file the same length from write to write.
        const int a = round % 10;
        const int b = (round + 3) % 10;
        mine.write_integer("Key1", a);
        other.send("w Key2 " + std::to_string(b));
        ASSERT_EQ(other.read_line(), "ok");
        ASSERT_EQ(mine.read_integer("Key2", -1), b) << "round " << round;
        mine.write_integer("Key3", a);
        other.send("r Key1 -1");
        ASSERT_EQ(other.read_line(), std::to_string(a)) << "round " << round;
        other.send("r Key3 -1");
        ASSERT_EQ(other.read_line(), std::to_string(a)) << "round " << round;
        ASSERT_EQ(mine.read_integer("Key2", -1), b) << "round " << round;
    }
    other.send("h HiScore2 70");
    EXPECT_EQ(other.read_line(), "70");
    EXPECT_EQ(mine.write_high_score(kHiScore2, 60), 70);
    EXPECT_TRUE(m_box.errors.empty());
}

// ---- killed writers ------------------------------------------------------------

TEST_F(StoreTest, LocksOfAKilledWriterDoNotBlock) {
    SettingsStore store(m_box);
    {
        ChildProcess writer = helper("hold");
        ASSERT_EQ(writer.read_line(), "held");
    }  // killed while holding every lock a write takes
    ASSERT_TRUE(QFile::exists(file() + ".lock"));
    store.write_integer("Key1", 11);
    EXPECT_EQ(store.read_integer("Key1", 0), 11);

    // Killed between creating its lock file and writing its owner into it:
    // Qt takes such a lock for a live one for 30 seconds.
    QFile empty_lock(file() + ".lock");
    ASSERT_TRUE(empty_lock.open(QIODevice::WriteOnly));
    empty_lock.close();
    EXPECT_FALSE(QLockFile(file() + ".lock").tryLock(0));
    const auto start = std::chrono::steady_clock::now();
    store.write_integer("Key1", 12);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(store.read_integer("Key1", 0), 12);
    EXPECT_TRUE(strays().isEmpty()) << strays().join(' ').toStdString();
    EXPECT_TRUE(m_box.errors.empty());
}

TEST_F(StoreTest, NextStartRemovesAnInterruptedSave) {
    put_file("[General]\nKey1=7\n");
    QFile leftover(file() + ".aB3xY9");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("[General]\nKey1=");
    leftover.close();
    SettingsStore store(m_box);
    EXPECT_TRUE(strays().isEmpty()) << strays().join(' ').toStdString();
    EXPECT_EQ(store.read_integer("Key1", 0), 7);
}

int kill_rounds() {
    const char* text = std::getenv("TAMARIND_STORE_KILL_ROUNDS");
    return text ? std::atoi(text) : 200;
}

TEST_F(StoreTest, WriterKilledAtRandomMomentsLosesNothing) {
    const char* names[] = {"Key1", "Key2", "Key3", "Key4", "Key5", "HiScore1", "HiScore2"};
    std::map<int, int> done;  // name index -> last value whose write returned
    std::mt19937 random(20240501);
    int mid_write = 0;
    int stale_locks = 0;
    int leftovers = 0;
    const int rounds = kill_rounds();
    for (int round = 0; round < rounds; ++round) {
        std::map<int, int> in_flight;
        {
            ChildProcess writer = helper("loop");
            // Random moments from the start-up on, mostly inside writes.
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution(0, 25000)(random)));
            writer.kill();
            std::istringstream lines(writer.read_rest());
            std::string what;
            int index = 0;
            int value = 0;
            while (lines >> what >> index >> value) {
                ASSERT_NE(what, "e") << "a write failed in round " << round;
                if (what == "w") in_flight[index] = value;
                if (what == "d") {
                    done[index] = value;
                    in_flight.erase(index);
                }
            }
        }
        mid_write += !in_flight.empty();
        const QStringList left = strays();
        stale_locks += left.contains("Tamarind50.conf.lock");
        leftovers += left.size() - left.contains("Tamarind50.conf.lock");

        // The next start: everything readable, each value the last written
        // one or the one being written at the kill.
        SettingsStore next(m_box);
        for (int index = 0; index < 7; ++index) {
            const int stored = next.read_integer(names[index], -1);
            const auto flying = in_flight.find(index);
            if (flying != in_flight.end() && stored == flying->second) {
                done[index] = stored;
                continue;
            }
            const auto last = done.find(index);
            ASSERT_EQ(stored, last == done.end() ? -1 : last->second)
                << names[index] << " in round " << round;
        }
        ASSERT_TRUE(strays().isEmpty()) << strays().join(' ').toStdString();
    }
    EXPECT_TRUE(m_box.errors.empty());
    std::printf("%d kills, %d inside a write, %d left Qt's lock file, %d a temporary file\n",
                rounds, mid_write, stale_locks, leftovers);
}

}  // namespace
}  // namespace tamarind::shell
