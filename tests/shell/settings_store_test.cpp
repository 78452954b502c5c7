#include "shell/settings_store.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "shell/message_box.h"
#include "tests/shell/child_process.h"

namespace tamarind::shell {
namespace {

using testing::ChildProcess;

// Keeps the error texts in order of arrival, so a test can check how many boxes a user would have
// seen as well as what they said.
class RecordingBox final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

// A settings location of its own for each test, found through
// XDG_CONFIG_HOME by the store in this process and by helper processes.
class StoreTest : public ::testing::Test {
protected:
    // The base folder is a parameter so that a derived fixture can choose the file system.
    // QTemporaryDir replaces the XXXXXX with random characters, which keeps tests running side by
    // side apart.
    explicit StoreTest(const QString& base = QDir::tempPath())
        : m_dir(base + "/tamarind-store-XXXXXX") {}

    // The variable stays set when the test ends; the next SetUp overwrites it. A failed assertion
    // here keeps the test body from running, so no store falls back to a real user's settings.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        setenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit().constData(), 1);
    }

    QString folder() const { return m_dir.path() + "/Corvenna"; }
    QString file() const { return folder() + "/Tamarind50.conf"; }

    // The settings file as a user would find it on disk.
    QString disk_text() const {
        // A file that cannot be opened gives an empty string, the same as an empty file. Where the
        // difference matters, ask QFile::exists.
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Makes the folder as well, because a test may call this before any store exists. Truncation
    // means that a shorter text leaves no tail of a longer one behind.
    void put_file(const QByteArray& text) {
        QDir().mkpath(folder());
        QFile f(file());
        // A failure here leaves only this helper, not the calling test, which goes on with
        // whatever the file held before.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The variable is handed over explicitly, so the helper works on the same file as the stores
    // in this process. The mode decides whether it answers commands, stops with the lock held, or
    // writes until it is killed.
    ChildProcess helper(const std::string& mode) {
        return ChildProcess(TAMARIND_STORE_HELPER, {mode},
                            {"XDG_CONFIG_HOME=" + m_dir.path().toStdString()});
    }

    // Files in the folder other than the settings file and the guard.
    QStringList strays() const {
        // Hidden and System widen the listing to dot files and special files. QDir sorts by name,
        // so the result can be compared with a list in a fixed order.
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll("Tamarind50.conf");
        names.removeAll("Tamarind50.conf.guard");
        return names;
    }

    QTemporaryDir m_dir;
    RecordingBox m_box;
    std::ostringstream m_log;
};

// Lets no file in this process grow beyond `bytes` while it lives: a write
// then fails as on a full disk, which permissions cannot show to root.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, since an unprivileged process may raise that again up to the
    // hard one, which the destructor depends on.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with
        // EFBIG, so this has to come before the limit is lowered.
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the signal stays ignored until the old limit is back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_old_handler);
    }
    // A copy would restore the limit a second time, possibly in the middle of another object's
    // life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_old_handler)(int) = nullptr;
};

// Searching backwards from position 0 can only match at the very beginning, so the rest of a long
// text is not scanned.
bool starts_with(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// ---- text forms -----------------------------------------------------------

TEST(IntegerText, OnlyPlainDecimalIntegersCount) {
    // An empty optional means the text is refused as a whole. Leading zeros and a minus are fine
    // (007 is 7), but a plus, blanks, hex or trailing letters are not. Past the int range the text
    // is refused rather than wrapped or clamped: 2147483647 is read, 2147483648 is not.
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
    // Making the store and reading from it must leave the disk alone, so the check for the file
    // has to stand before the first write.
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
    // A separate QSettings reads the file, so the type it reports comes from the file's text and
    // not from anything the store remembers.
    QSettings raw(file(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("SoundMode").typeId(), QMetaType::QString);
    // The fallback is the opposite of the stored value, so a read that missed the entry would give
    // true and fail.
    EXPECT_FALSE(store.read_boolean(kFullscreenMode, true));
}

TEST_F(StoreTest, StoredTextsAreReadByTheRules) {
    // The fallbacks used below differ from any number a lenient parser would find. Key2=12px must
    // give the fallback 3, for instance, where reading only the leading digits would give 12.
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
    // 5 counts as true, so a stored boolean is not limited to 0 and 1.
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
        // The inner block matters: QSettings writes its changes out when it is destroyed, and the
        // file is read right after.
        QSettings raw(file(), QSettings::IniFormat);
        raw.setValue("Key1", QStringList{"5", "6"});
        raw.setValue("Key2", QByteArray("5"));
        raw.setValue("Key3", QDate(2024, 5, 1));  // an @Variant(...) entry
        raw.setValue("Key4", "5");
    }
    const QString text = disk_text();
    // Guards the setup. If QSettings wrote these values as plain text, the expectations below
    // would be testing something else.
    ASSERT_TRUE(text.contains("@ByteArray(5)") && text.contains("@Variant(")) << text.toStdString();
    SettingsStore store(m_box);
    EXPECT_EQ(store.read_integer("Key1", 2), 2);
    EXPECT_EQ(store.read_integer("Key2", 3), 3);
    EXPECT_EQ(store.read_integer("Key3", 4), 4);
    // The plain entry beside the odd ones is still read, so one unusable value does not spoil the
    // rest of the file.
    EXPECT_EQ(store.read_integer("Key4", 39), 5);
    EXPECT_TRUE(m_box.errors.empty());
}

// ---- failures --------------------------------------------------------------
// The tests run as root, where permissions stop nothing; these locations
// fail for everybody.

TEST_F(StoreTest, FailuresShowOneBoxEachTheRestGoToTheLog) {
    ASSERT_TRUE(QDir().mkpath(file()));  // a folder where the file belongs
    SettingsStore store(m_box, m_log);
    EXPECT_TRUE(m_box.errors.empty());
    store.write_integer("Key1", 5);
    store.write_boolean(kFullscreenMode, false);
    EXPECT_EQ(store.write_high_score(kHiScore2, 12), 0);
    // Values written in one go fail as one write: one line, for the first.
    const SettingValue keys[] = {{"Key3", 7}, {"Key4", 8}, {"Key5", 9}};
    store.write_integers(keys);
    const std::string why = file().toStdString() + ": not a regular file";
    EXPECT_EQ(m_box.errors, std::vector<std::string>{"Failed to set data for 'Key1'\n" + why});
    EXPECT_EQ(m_log.str(), "Failed to set data for 'FullscreenMode' (" + why +
                               ")\nFailed to set data for 'HiScore2' (" + why +
                               ")\nFailed to set data for 'Key3' (" + why + ")\n");

    // A write that fails for another reason shows its own box.
    ASSERT_TRUE(QDir(file()).removeRecursively());
    {
        const FileSizeLimit full(8);
        store.write_integer("Key2", 5);
    }
    ASSERT_EQ(m_box.errors.size(), 2u);
    EXPECT_EQ(m_box.errors[1], "Failed to set data for 'Key2'\n" + file().toStdString() + ": " +
                                   std::strerror(EFBIG));
    store.write_integer("Key2", 6);
    EXPECT_EQ(store.read_integer("Key2", 0), 6);
    EXPECT_EQ(m_box.errors.size(), 2u);
}

TEST_F(StoreTest, StoreThatCannotBeCreatedReadsDefaultsAndReportsWrites) {
    QFile blocker(folder());  // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(m_box, m_log);
    ASSERT_EQ(m_box.errors.size(), 1u);
    // The box comes from the constructor. It names the settings file first and then the folder,
    // which is where creation failed.
    EXPECT_TRUE(starts_with(m_box.errors[0], "Failed to create key " + file().toStdString() + "\n" +
                                                 folder().toStdString() + ": "))
        << m_box.errors[0];
    EXPECT_EQ(store.read_integer(kSoundMode, -1), -1);
    EXPECT_TRUE(store.read_boolean(kSplashScreen, true));
    // The constructor has already shown a box for this location, so the failed write is looked for
    // in the log.
    store.write_integer(kSoundMode, 2);
    EXPECT_TRUE(starts_with(m_log.str(), "Failed to set data for 'SoundMode' (")) << m_log.str();
}

TEST_F(StoreTest, FailedWriteLeavesNothingPending) {
    SettingsStore mine(m_box, m_log);
    // Started before the size limit is set, because a child process inherits the limits of its
    // parent and its own writes must succeed.
    ChildProcess other = helper("serve");
    other.send("w Key1 2");
    // Waiting for the reply fixes the order: the other process has finished its write before this
    // one tries its own.
    ASSERT_EQ(other.read_line(), "ok");
    {
        const FileSizeLimit full(8);
        mine.write_integer("Key1", 5);
    }
    ASSERT_EQ(m_box.errors.size(), 1u);
    EXPECT_TRUE(starts_with(m_box.errors[0], "Failed to set data for 'Key1'\n"));
    // The file still says 2. A store that had kept the refused 5 in memory would return that here.
    EXPECT_EQ(mine.read_integer("Key1", -1), 2) << "the failed value came back";

    // Space again: the other instance's newer value survives this one's
    // next write of something else.
    other.send("w Key1 7");
    ASSERT_EQ(other.read_line(), "ok");
    // This save would carry a remembered Key1=5 along and overwrite the other's 7. Getting 7 back
    // shows that the save starts from what the file holds now.
    mine.write_integer("Key2", 1);
    EXPECT_EQ(mine.read_integer("Key1", -1), 7);
    EXPECT_TRUE(disk_text().contains("Key1=7")) << disk_text().toStdString();
    // The save that ran out of room must also take its temporary file away.
    EXPECT_TRUE(strays().isEmpty()) << strays().join(' ').toStdString();
    EXPECT_EQ(m_box.errors.size(), 1u);
}

// Whatever is at the settings path besides a regular file (directly or at
// the end of a symbolic link) is never opened, so a FIFO cannot hang the
// start, and never replaced, so a device node survives.
TEST_F(StoreTest, OnlyARegularFileIsReadOrReplaced) {
    const std::string path = file().toStdString();
    const std::string other = m_dir.path().toStdString() + "/elsewhere";
    const struct {
        const char* what;
        // Gives 0 when the node is in place. The two-step makers join their calls with ||, so the
        // link is made only if the first call gave 0, and errno is that of the call that failed.
        std::function<int()> make;
        mode_t type;  // of what the path leads to
    } cases[] = {
        {"a FIFO", [&] { return ::mkfifo(path.c_str(), 0600); }, S_IFIFO},
        {"a link to a FIFO",
         [&] { return ::mkfifo(other.c_str(), 0600) || ::symlink(other.c_str(), path.c_str()); },
         S_IFIFO},
        {"a link to a device node",
         [&] {
             return ::mknod(other.c_str(), S_IFCHR | 0600, makedev(1, 3)) ||
                    ::symlink(other.c_str(), path.c_str());
         },
         S_IFCHR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder may be missing in the first round, as no store has been made yet. The results
        // of the unlink calls are ignored because there may be nothing to remove.
        QDir().mkpath(folder());
        ::unlink(path.c_str());
        ::unlink(other.c_str());
        if (c.make() != 0) {
            // Making a device node takes root.
            if (errno == EPERM) {
                // Lack of privilege skips the case with a note instead of failing the test; any
                // other error counts as a failure.
                std::printf("not tried without root: %s\n", c.what);
            } else {
                ADD_FAILURE() << "cannot make " << c.what << ": " << std::strerror(errno);
            }
            continue;
        }
        // The box outlives the loop, so without this the count below would include earlier cases.
        m_box.errors.clear();
        SettingsStore store(m_box, m_log);
        EXPECT_EQ(store.read_integer("Key1", 2), 2);
        store.write_integer("Key1", 5);
        store.write_integer("Key2", 6);
        // Two writes failed for one reason, hence one box.
        ASSERT_EQ(m_box.errors.size(), 1u);
        EXPECT_TRUE(starts_with(m_box.errors[0], "Failed to set data for 'Key1'\n"));
        EXPECT_NE(m_box.errors[0].find("not a regular file"), std::string::npos) << m_box.errors[0];
        // stat follows links, so this is the type of the node at the end. Had a save put a regular
        // file at the path, the type would be S_IFREG.
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type) << "replaced";
    }
}

TEST_F(StoreTest, LinkToARegularFileKeepsWorkingAndStaysALink) {
    const QString real = m_dir.path() + "/dotfiles/tamarind.conf";
    QDir().mkpath(m_dir.path() + "/dotfiles");
    QDir().mkpath(folder());
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nKey1=7\n");
    }
    ASSERT_TRUE(QFile::link(real, file()));
    SettingsStore store(m_box, m_log);
    EXPECT_EQ(store.read_integer("Key1", 0), 7);
    store.write_integer("Key2", 3);
    EXPECT_EQ(store.read_integer("Key2", 0), 3);
    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    // The old line stays and the new one follows it, read here through the link.
    EXPECT_EQ(disk_text(), "[General]\nKey1=7\nKey2=3\n");
    // Neither a temporary file nor a guard may be left beside the link's target.
    EXPECT_EQ(QDir(m_dir.path() + "/dotfiles").entryList(QDir::Files | QDir::Hidden),
              QStringList{"tamarind.conf"});
    EXPECT_TRUE(m_box.errors.empty());
}

// A file padded with a comment to `size` bytes, ending with `tail`.
QByteArray padded_file(std::size_t size, const QByteArray& tail) {
    const auto room = static_cast<qsizetype>(size) - tail.size() - 2;
    return ';' + QByteArray(room, 'x') + '\n' + tail;
}

// The store never makes a file its reader would refuse: at one byte below
// the limit, a write that lengthens the file is refused and changes
// nothing, and the high scores in it stay readable (and unlowered).
TEST_F(StoreTest, WriteThatWouldTakeTheFileOverTheLimitChangesNothing) {
    const QByteArray tail = "[General]\nHiScore1=9999\nHiScore2=8888\nKey1=7\n";
    const QByteArray near = padded_file(kMaxSettingsFileSize - 1, tail);
    put_file(near);
    SettingsStore store(m_box, m_log);
    store.write_boolean(kMuted, true);
    ASSERT_EQ(m_box.errors.size(), 1u);
    EXPECT_EQ(m_box.errors[0], "Failed to set data for 'Muted'\n" + file().toStdString() +
                                   ": the change would make it larger than 1048576 bytes, more "
                                   "than this program reads; left as it is");
    EXPECT_EQ(disk_text().toUtf8(), near);
    EXPECT_FALSE(store.read_boolean(kMuted, false));
    EXPECT_EQ(store.write_high_score(kHiScore1, 1), 9999);
    EXPECT_EQ(store.read_integer(kHiScore2, 0), 8888);
    // A change that keeps the size, or fills the file to the limit, is stored.
    store.write_integer("Key1", 8);
    EXPECT_EQ(store.read_integer("Key1", 0), 8);
    store.write_integer("Key1", 80);
    EXPECT_EQ(store.read_integer("Key1", 0), 80);
    EXPECT_EQ(disk_text().size(), static_cast<qsizetype>(kMaxSettingsFileSize));
    EXPECT_EQ(m_box.errors.size(), 1u);
}

// What the store cannot read reads as empty and is left as it is: a file
// over the limit, and UTF-16 text (QSettings reads it as a format error
// with no values; an edit would add UTF-8 lines to it).
TEST_F(StoreTest, FileTheStoreCannotReadIsNeverReplaced) {
    const QByteArray text = "[General]\nHiScore1=9999\nKey1=7\n";
    const auto utf16 = [&](bool bom) {
        const QString s = QString::fromUtf8(text);
        QByteArray bytes = bom ? QByteArray("\xFF\xFE") : QByteArray();
        return bytes + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    };
    const struct {
        const char* what;
        QByteArray file;
        const char* why;
    } cases[] = {
        {"one byte over the limit", padded_file(kMaxSettingsFileSize + 1, text),
         ": larger than 1048576 bytes, more than this program reads; left as it is"},
        {"UTF-16 with its byte-order mark", utf16(true),
         ": not UTF-8 text (UTF-16 or binary); left as it is"},
        {"UTF-16 without one", utf16(false), ": not UTF-8 text (UTF-16 or binary); left as it is"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(c.file);
        m_box.errors.clear();
        SettingsStore store(m_box, m_log);
        EXPECT_EQ(store.read_integer("Key1", 2), 2);
        EXPECT_EQ(store.read_integer(kHiScore1, 0), 0);
        store.write_integer("Key2", 3);
        EXPECT_EQ(store.write_high_score(kHiScore1, 1), 0);
        ASSERT_EQ(m_box.errors.size(), 1u);
        EXPECT_EQ(m_box.errors[0],
                  "Failed to set data for 'Key2'\n" + file().toStdString() + c.why);
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.file);
    }
    // At the limit the file is read as usual.
    put_file(padded_file(kMaxSettingsFileSize, text));
    SettingsStore store(m_box, m_log);
    EXPECT_EQ(store.read_integer(kHiScore1, 0), 9999);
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
    // The call returns the score that stands after it, so the caller learns of the other
    // instance's 80 although it offered 50.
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
    // With -1 as the fallback, a 0 can only have come from the file.
    EXPECT_EQ(other.read_integer(kHiScore1, -1), 0);
    EXPECT_EQ(other.read_integer(kHiScore2, -1), 0);
    EXPECT_TRUE(m_box.errors.empty());
}

// ---- two running instances ---------------------------------------------------
// On tmpfs a file is written in microseconds, so two writes fall in one
// millisecond: a store that noticed another instance's write by the file's
// size and time (as QSettings does) would miss the second.

class TwoInstancesTest : public StoreTest {
protected:
    // Without /dev/shm the tests still run in the ordinary temporary folder, where writes may lie
    // further apart.
    TwoInstancesTest() : StoreTest(QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath()) {}
};

TEST_F(TwoInstancesTest, EachSeesTheOthersWritesAndNothingIsLost) {
    SettingsStore mine(m_box);
    ChildProcess other = helper("serve");
    for (int round = 0; round < 100; ++round) {
        // Single digits keep the file the same length from write to write.
        const int a = round % 10;
        // Always differs from a, so mixed-up values show: in round 8, a is 8 and b is 1.
        const int b = (round + 3) % 10;
        mine.write_integer("Key1", a);
        other.send("w Key2 " + std::to_string(b));
        ASSERT_EQ(other.read_line(), "ok");
        // Asserted, not expected, so a store that misses writes fails once and not in every later
        // round.
        ASSERT_EQ(mine.read_integer("Key2", -1), b) << "round " << round;
        mine.write_integer("Key3", a);
        other.send("r Key1 -1");
        ASSERT_EQ(other.read_line(), std::to_string(a)) << "round " << round;
        other.send("r Key3 -1");
        ASSERT_EQ(other.read_line(), std::to_string(a)) << "round " << round;
        // Key2 is read again because this instance has saved Key3 since: a save made from an old
        // copy would have brought back an earlier b.
        ASSERT_EQ(mine.read_integer("Key2", -1), b) << "round " << round;
    }
    other.send("h HiScore2 70");
    EXPECT_EQ(other.read_line(), "70");
    EXPECT_EQ(mine.write_high_score(kHiScore2, 60), 70);
    EXPECT_TRUE(m_box.errors.empty());
}

// ---- killed writers ------------------------------------------------------------

TEST_F(StoreTest, AnInstanceStoppedHoldingTheLockBlocksNoReadAndNoWriteForLong) {
    put_file("[General]\nKey1=7\n");
    SettingsStore store(m_box, m_log);
    ChildProcess stopped = helper("hold");  // stops itself with the lock
    // The reply shows that the lock is taken. Starting the clock earlier would measure the
    // helper's start-up too.
    ASSERT_EQ(stopped.read_line(), "held");

    const auto started = std::chrono::steady_clock::now();
    // Opening a store counts among the things that must not wait, so it lies inside the timed
    // part.
    SettingsStore next_start(m_box, m_log);
    EXPECT_EQ(next_start.read_integer("Key1", 0), 7);
    EXPECT_EQ(store.read_integer("Key1", 0), 7);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kWriteLockWait) << "a read waited";

    store.write_integer("Key1", 8);
    const auto waited = std::chrono::steady_clock::now() - started;
    // Counted from before the reads, so it covers them and one full wait. The five seconds allowed
    // on top are for a busy machine.
    EXPECT_GE(waited, kWriteLockWait);
    EXPECT_LT(waited, kWriteLockWait + std::chrono::seconds(5));
    ASSERT_EQ(m_box.errors.size(), 1u);
    EXPECT_EQ(m_box.errors[0], "Failed to set data for 'Key1'\n" + file().toStdString() +
                                   ": another running instance has kept it locked for 1000 ms");
    // The write that gave up must have changed nothing.
    EXPECT_EQ(store.read_integer("Key1", 0), 7);

    // Killed, it leaves no lock behind.
    stopped.kill();
    store.write_integer("Key1", 9);
    EXPECT_EQ(next_start.read_integer("Key1", 0), 9);
    EXPECT_EQ(m_box.errors.size(), 1u);
}

// The user's own copies beside the file stay, whatever their names look like.
TEST_F(StoreTest, NextStartRemovesAnInterruptedSaveOnly) {
    put_file("[General]\nKey1=7\n");
    // Only the first, with .tmp- before its random part, is the mark of an interrupted save. The
    // third has the same random part without it and must stay.
    for (const char* suffix : {".tmp-aB3xY9", ".backup", ".aB3xY9"}) {
        QFile other(file() + suffix);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("[General]\nKey1=");
    }
    SettingsStore store(m_box);
    // Checked before any read or write, so the removal has to be done by the constructor.
    EXPECT_EQ(strays(), (QStringList{"Tamarind50.conf.aB3xY9", "Tamarind50.conf.backup"}));
    EXPECT_EQ(store.read_integer("Key1", 0), 7);
}

// The environment can set more or fewer rounds. Text that is not a number gives 0, and then no
// writer is started at all.
int kill_rounds() {
    const char* text = std::getenv("TAMARIND_STORE_KILL_ROUNDS");
    return text ? std::atoi(text) : 200;
}

class KilledWriterTest : public StoreTest {
protected:
    void kill_writers(const QByteArray& start);
};

// Kills a writer at random moments, starting from `start` on disk.
void KilledWriterTest::kill_writers(const QByteArray& start) {
    put_file(start);
    const char* names[] = {"Key1", "Key2", "Key3", "Key4", "Key5", "HiScore1", "HiScore2"};
    std::map<int, int> done;  // name index -> last value whose write returned
    std::mt19937 random(20240501);
    int mid_write = 0;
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
        leftovers += static_cast<int>(strays().size());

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
    std::printf("%d kills, %d inside a write, %d left a temporary file\n", rounds, mid_write,
                leftovers);
}

TEST_F(KilledWriterTest, WriterKilledAtRandomMomentsLosesNothing) {
    kill_writers({});
}

// Each write copies a megabyte: a kill falls inside one far more often.
// The values written take at most 7 x 20 bytes more than they did.
TEST_F(KilledWriterTest, WriterKilledAtRandomMomentsLosesNothingNearTheLimit) {
    kill_writers(padded_file(kMaxSettingsFileSize - 7 * 20, "[General]\n"));
}

}  // namespace
}  // namespace tamarind::shell
