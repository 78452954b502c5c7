// A session recorded on the window's device and its real clock, stalled
// for real, plays the same in the headless driver; scripts for a replay
// are read whole and refused with the line that is wrong.

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// GCC installs no sanitizer headers; the allocator's counter is part of
// the AddressSanitizer runtime that both compilers link.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "core/random.h"
#include "input/key_bindings.h"
#include "script/script_clock.h"
#include "script/script_output.h"
#include "script/script_step.h"
#include "shell/game_recorder.h"
#include "shell/game_replay.h"
#include "tests/common/temp_dir.h"
#include "tools/device/script_runner.h"
#include "window/device_clock.h"
#include "window/main_window.h"

namespace tamarind::shell {
namespace {

using namespace std::chrono_literals;
using core::Button;

// Records a game played on a real window and clock, runs the recorded script in the driver and
// compares where the two devices end. The window drives a Device whose host draws from a seed,
// while a GameRecorder, attached as the window's listener, writes the script. The order matters:
// the recorder is attached, then the play action recorded, then device and clock started, so that
// the script opens with the state the game began from. The other tests cover a recording that
// cannot be created and scripts that read_replay_script takes or refuses.
class SeededHost final : public core::DeviceHost {
public:
    explicit SeededHost(std::uint64_t seed) : m_random(seed) {}
    void Snd_Play(core::Sample) override {}
    void write_integer_setting(std::string_view, std::int32_t) override {}
    core::LocalTime local_time() override { return {}; }
    // Draws depend on the seed alone, so a driver given the recorded seed can repeat them.
    int random_0_to_3() override { return m_random.draw_0_to_3(); }

private:
    core::SeededRandom m_random;
};

std::string text_of(const std::filesystem::path& file) {
    std::ifstream f(file);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The virtual time the recording's waits and stalls add up to.
std::int64_t recorded_time(const std::string& script) {
    std::istringstream in(script);
    // Goes by words, not lines: a script with "wait 5" and "stall 20" gives 25, and other words
    // are passed over.
    std::int64_t total = 0;
    for (std::string word; in >> word;) {
        if (word == "wait" || word == "stall") {
            std::int64_t ms = 0;
            in >> ms;
            total += ms;
        }
    }
    return total;
}

TEST(GameRecorder, StalledGameWithHighScoresResetPlaysTheSameInTheDriver) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "session.script";
    std::string error;
    GameRecorder recorder(file, error);
    ASSERT_EQ(error, "");

    constexpr std::uint64_t kSeed = 0xfedcba9876543210;  // negative as a signed number
    SeededHost host(kSeed);
    core::Device device(host);
    input::KeyBindings keys;
    window::MainWindow window(device, keys);
    window.set_device_listener(&recorder);
    // Set before the play action, so the script has to carry both scores ahead of its play line.
    device.set_high_scores(5, 3);

    // The play action, then game A.
    recorder.play_action(device, kSeed, QDateTime(QDate(2026, 5, 17), QTime(20, 41, 30, 250)));
    device.start();
    window.clock().start();
    // Waits with the event loop running, so the clock can step the device while the button is
    // down. A plain sleep would be a stall instead.
    const auto press = [&](Button b, std::chrono::milliseconds held) {
        window.press_button(b, true);
        QTest::qWait(static_cast<int>(held.count()));
        window.press_button(b, false);
    };
    QTest::qWait(100);
    press(Button::GameA, 30ms);
    press(Button::GameA, 30ms);
    QTest::qWait(3600);
    press(Button::Right, 50ms);
    press(Button::Right, 50ms);
    // A stall of the loop in the middle of the game: the window skips the
    // missed steps, and so must the replay.
    std::this_thread::sleep_for(2500ms);
    // The loop runs again here, and the clock meets the gap the sleep left.
    QTest::qWait(300);
    // Goes to the device and not through the window, yet it has to reach the script, where it is
    // looked for below as two scores of 0.
    device.reset_high_scores();  // from the menu, between two steps
    press(Button::Right, 80ms);
    QTest::qWait(700);
    press(Button::Left, 20ms);
    QTest::qWait(400);
    // Ends the recording, so nothing is added to the file while it is read and extended.
    window.set_device_listener(nullptr);

    // The recorder still exists, so its lines must be in the file without waiting for its
    // destructor.
    std::string script = text_of(file);
    // The seed is written as a signed number: 2^64 - 0xfedcba9876543210 is 81985529216486896.
    EXPECT_NE(script.find("\nseed -81985529216486896\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nclock 2026-05-17 20:41:30.250\nhiscore A 5\nhiscore B 3\nplay\n"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("\nstall "), std::string::npos) << script;
    EXPECT_NE(script.find("\nhiscore A 0\nhiscore B 0\n"), std::string::npos) << script;
    // Where the window's device is now, as a check at the end.
    script += "wait " + std::to_string(device.now() - recorded_time(script)) + "\n" +
              script::state_line(device) + "\n";

    driver::ScriptRunner runner;
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runner.run(in, out, err), driver::kExitOk) << err.str() << script;
    // The state must be all the driver prints.
    EXPECT_EQ(out.str(), script::state_line(device) + "\n");
}

TEST(GameRecorder, FileThatCannotBeCreatedIsNamed) {
    testing::TempDir dir;
    std::string error;
    // The folders on the way do not exist and the recorder does not make them; it reports through
    // the error string.
    GameRecorder recorder(dir.path() / "no" / "such" / "folder.script", error);
    EXPECT_NE(error.find("cannot write the recording " + (dir.path() / "no").string()),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// Whatever already has the name stays as it was, and the open never waits:
// the settings file, a link (to a file or to nowhere), a pipe no one reads.
TEST(GameRecorder, NeverReplacesWritesThroughOrWaitsOnWhatHasTheName) {
    testing::TempDir dir;
    const auto settings = dir.write("Corvenna/Tamarind50.conf", "[General]\nHiScore1=42\n");
    const auto linked = dir.write("linked.txt", "keep me");
    std::filesystem::create_symlink(linked, dir.path() / "link.script");
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "dangling.script");
    const auto fifo = dir.path() / "fifo.script";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const auto& file :
         {settings, dir.path() / "link.script", dir.path() / "dangling.script", fifo}) {
        auto opened = std::async(std::launch::async, [file] {
            std::string error;
            GameRecorder recorder(file, error);
            return error;
        });
        if (opened.wait_for(5s) == std::future_status::timeout) {
            // Lets the blocked open go, so that the test can end.
            const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            opened.wait();
            ::close(reader);
            ADD_FAILURE() << "opening " << file << " waits";
            continue;
        }
        EXPECT_EQ(opened.get(),
                  "the recording " + file.string() +
                      " already exists and is not replaced: give --record a new file");
    }
    EXPECT_EQ(text_of(settings), "[General]\nHiScore1=42\n");
    EXPECT_EQ(text_of(linked), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere"));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// The clock line the recorder writes reads back in the script's language
// as the clock it was, past the year 9999 too (where the calendar, leap
// days included, repeats every 400 years); a date no script holds becomes
// the nearest one it does, and the recorder says so.
TEST(GameRecorder, ClockLinesReadBackAsTheClockTheyRecord) {
    struct Case {
        QDate date;
        QTime time;
        std::string line;
        bool exact;  // false: the nearest clock a script holds, with a note
    };
    const Case cases[] = {
        {{2026, 5, 17}, {20, 41, 30, 250}, "clock 2026-05-17 20:41:30.250", true},
        {{9999, 12, 31}, {23, 59, 59, 999}, "clock 9999-12-31 23:59:59.999", true},
        {{10000, 1, 1}, {0, 0, 5, 263}, "clock 10000-01-01 00:00:05.263", true},
        {{10000, 2, 28}, {12, 0}, "clock 10000-02-28 12:00:00.000", true},  // a leap year
        {{10100, 2, 28}, {12, 0}, "clock 10100-02-28 12:00:00.000", true},  // none
        {{30827, 12, 31}, {23, 59, 59, 999}, "clock 30827-12-31 23:59:59.999", true},
        {{292278994, 8, 17}, {7, 12, 55, 807}, "clock 292278994-08-17 07:12:55.807", true},
        {{-1, 2, 29}, {6, 30}, "clock 0000-02-29 06:30:00.000", true},  // Qt's year before 1
        {{-2, 12, 31}, {23, 59}, "clock 0000-01-01 00:00:00.000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QDateTime now(c.date, c.time, Qt::UTC);
        ASSERT_TRUE(now.isValid());
        std::string note;
        const std::string line = clock_line_for(now, note);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(note.empty(), c.exact) << note;
        const script::ParsedLine parsed = script::parse_line(line);
        ASSERT_TRUE(parsed.step) << parsed.error;
        if (!c.exact) continue;

        // Now and a day later, as the device reads its clock.
        script::ScriptClock clock;
        clock.set(parsed.step->date, parsed.step->time_of_day, 0);
        for (const int days : {0, 1}) {
            const QDate date = c.date.addDays(days);
            const core::LocalTime read = clock.read(days * std::int64_t{86'400'000});
            EXPECT_EQ(read.month, date.month()) << days;
            EXPECT_EQ(read.day, date.day()) << days;
            EXPECT_EQ(read.hour, c.time.hour());
            EXPECT_EQ(read.minute, c.time.minute());
        }
    }
}

TEST(ReplayScript, ReadsWholeOrNamesWhatIsWrong) {
    testing::TempDir dir;
    // Each text goes to the same file, so the messages all begin with the same name.
    const auto read = [&](const std::string& text, std::string& error) {
        return read_replay_script(dir.write("s.script", text), error);
    };
    std::string error;
    // The first line ends in CR LF and the others in LF; both are accepted.
    const auto good = read(
        "# mine\r\nseed -3\nclock 2026-01-02 03:04\nface\nplay\nwait 5\n"
        "press LEFT\nstate t=5 mode=0\n",
        error);
    ASSERT_TRUE(good) << error;
    // An index into lines, from 0 and without the comment: seed 0, clock 1, face 2, play 3. The
    // number of a line counts from 1 in the file, comment included, so the last of the 7 entries
    // is number 8.
    EXPECT_EQ(good->play, 3u);
    EXPECT_EQ(good->lines.size(), 7u);
    EXPECT_EQ(good->lines.back().number, 8u);
    EXPECT_EQ(good->lines.back().step.expected, "t=5 mode=0");

    const std::string name = (dir.path() / "s.script").string();
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"seed 1\n", name + ": no play line (a replay starts at the play action)"},
        {"play\nwait 1\nplay\n", name + ": line 3: play again (the play action runs once; it "
                                        "ran on line 1)"},
        {"hiscore A 2\npress GAME_A\nplay\n",
         name + ": line 2: a replay starts at the play action: only seed, clock, hiscore, face, "
                "state, sounds and store come before the play line"},
        {"wait 10\nplay\n", name + ": line 1: a replay starts at the play action"},
        {"play\n\npress SET\n", name + ": line 3: unknown button 'SET'"},
        {"play\n" + std::string(5000, 'w') + "\n", name + ": line 2: line is longer than 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Otherwise the message of the case before could pass for this one's.
        error.clear();
        EXPECT_FALSE(read(c.text, error));
        // Tests only how the error begins, since some messages go on after the part given here.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    error.clear();
    EXPECT_FALSE(read_replay_script(dir.path(), error));
    EXPECT_EQ(error, "cannot read the replay " + dir.path().string() + ": not a regular file");
}

// Each step comes back from the compact form as it was read.
TEST(ReplayScript, HoldsEveryStepAsItWasRead) {
    testing::TempDir dir;
    const std::vector<std::string> texts = {
        "seed -9223372036854775808",
        "clock 0000-01-01 00:00",
        "clock 9999-12-31 23:59:59.999",
        "clock 1969-12-31 12:00:01",
        "clock 999999999-12-31 23:59",
        "hiscore B -2147483648",
        "hiscore A 2147483647",
        "play",
        "down GAME_A",
        "up RIGHT",
        "press TIME",
        "press GAME_B",
        "wait 2147483647",
        "stall 0",
        "face",
        "state",
        "state t=5  mode=0",
        "sounds",
        "store",
    };
    std::string file;
    for (const std::string& text : texts) file += text + "\n\n";
    std::string error;
    const auto read = read_replay_script(dir.write("all.script", file), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->lines.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const script::Step want = *script::parse_line(texts[i]).step;
        const ReplayScript::Line got = read->lines[i];
        EXPECT_EQ(got.number, 2 * i + 1);
        EXPECT_EQ(got.step.op, want.op);
        EXPECT_EQ(got.step.number, want.number);
        EXPECT_EQ(got.step.game, want.game);
        EXPECT_EQ(got.step.button, want.button);
        EXPECT_EQ(got.step.date, want.date);
        EXPECT_EQ(got.step.time_of_day, want.time_of_day);
        EXPECT_EQ(got.step.expected, want.expected);
    }
}

std::size_t allocated_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 now = mallinfo2();
    return now.uordblks + now.hblkhd;  // the heap and what was mapped on its own
#endif
}

// What a read script holds: less than four times its size, for the
// shortest steps and for state lines with texts. (Steps of 88 bytes held
// 17 times a script of "face" lines.)
TEST(ReplayScript, HoldsLessThanFourTimesItsSize) {
    testing::TempDir dir;
    constexpr std::size_t kLines = 1 << 20;
    for (const std::string line : {"face\n", "state x\n", "press LEFT\nwait 12\n"}) {
        SCOPED_TRACE(line);
        std::string text = "play\n";
        text.reserve(kLines * line.size() + 5);
        for (std::size_t i = 0; i < kLines; ++i) text += line;
        const auto file = dir.write("long.script", text);
        const std::size_t size = text.size();
        text = {};
        const std::size_t before = allocated_bytes();
        std::string error;
        const auto read = read_replay_script(file, error);
        ASSERT_TRUE(read) << error;
        const std::size_t held = allocated_bytes() - before;
        EXPECT_LT(held, 4 * size) << held << " bytes held for " << size;
        std::printf("%zu bytes of \"%s\" lines hold %zu bytes (%.1f times)\n", size,
                    line.substr(0, line.find('\n')).c_str(), held,
                    static_cast<double>(held) / static_cast<double>(size));
    }
}

}  // namespace
}  // namespace tamarind::shell
