// A game played with xdotool under Xvfb and recorded with --record ends
// in tamarind-device as it ended in the window.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>

#include "tests/e2e/session_fixture.h"

namespace tamarind::e2e {
namespace {

TEST_F(SessionOnX, RecordedGameEndsTheSameInTheHeadlessDriver) {
    const std::filesystem::path recording = m_config.path() / "game.script";
    start({"--record", recording.string()});
    ASSERT_FALSE(m_window.empty());
    std::this_thread::sleep_for(300ms);
    const QImage power_on = shot();

    // Game A from the time of day, then the hero walked at random moments
    // until the recording shows the game over.
    xdotool({"key", "1"});
    xdotool({"key", "1"});
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause_ms(50, 400);
    std::uniform_int_distribution<int> hold_ms(0, 120);
    // Such play ends within a minute in the driver.
    const auto deadline = Clock::now() + 95s;
    std::string over;
    while (over.empty() && Clock::now() < deadline) {
        const std::string key = random() % 3 == 0 ? "Left" : "Right";
        xdotool({"keydown", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms(random)));
        xdotool({"keyup", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
        const auto states = lines_starting(text_of(recording), "state ");
        if (!states.empty()) over = states.front();
    }
    ASSERT_FALSE(over.empty()) << "no game over within the time; recorded:\n"
                               << text_of(recording) << "the program said:\n"
                               << text_of(log_file());
    std::this_thread::sleep_for(300ms);
    const QImage end = shot();

    // The window: five miss marks, and the score stored as the high score.
    EXPECT_EQ(field_of(over, "misses="), 5) << over;
    for (int mark = 1; mark <= 10; ++mark) {
        const std::string name =
            "im_panel_miss_" + std::string(mark < 10 ? "0" : "") + std::to_string(mark);
        if (mark <= 5) {
            EXPECT_LT(change(power_on, end, name), kSame) << name;
        } else {
            EXPECT_GT(change(power_on, end, name), kChanged) << name;
        }
    }
    const int score = field_of(over, "score=");
    const std::string stored = text_of(settings_file());
    if (score > 0) {
        EXPECT_NE(stored.find("HiScore1=" + std::to_string(score)), std::string::npos) << stored;
    }
    m_program->kill();

    // The driver plays it again: its own game over, checked against the
    // recorded one by the script's state line.
    const Output replayed = driver(recording);
    EXPECT_EQ(replayed.status, 0) << text_of(recording);
    const auto states = lines_starting(replayed.out, "state ");
    ASSERT_FALSE(states.empty()) << replayed.out;
    EXPECT_EQ(states.front(), over);
    EXPECT_EQ(field_of(states.front(), "hiscore="), std::max(score, 0));
}

// A name that is taken is refused in one line, status 1, before any
// window, and what has it stays: the settings file the program is about
// to read, a link to it, a pipe no one reads (which once blocked the start
// for ever).
TEST_F(SessionOnX, RecordingNeverTakesANameInUse) {
    const std::filesystem::path link = m_config.path() / "link.script";
    const std::filesystem::path fifo = m_config.path() / "fifo.script";
    std::filesystem::create_symlink(settings_file(), link);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& taken : {settings_file(), link, fifo}) {
        launch({"--record", taken.string()});
        const std::optional<int> status = m_program->wait_for_exit(10s);
        if (!status) {
            // A blocked open goes on once the pipe has a reader.
            const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            m_program->kill();
            ::close(reader);
        }
        EXPECT_EQ(status, 1) << taken;
        EXPECT_EQ(lines_starting(text_of(log_file()), "tamarind"),
                  std::vector<std::string>{"tamarind: the recording " + taken.string() +
                                           " already exists and is not replaced: give --record "
                                           "a new file"});
        EXPECT_EQ(text_of(settings_file()), kSettings);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    }
}

}  // namespace
}  // namespace tamarind::e2e
