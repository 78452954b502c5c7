// A message raised by the device's own step does not stop the device: with
// a store that cannot be written, the high score written at game over
// brings up the store's message box, and while it stays open the device
// goes back to the time of day 30 s later, as it does with nobody there.

#include <gtest/gtest.h>

#include "tests/e2e/session_fixture.h"

namespace tamarind::e2e {
namespace {

// The program's visible windows other than `main`.
std::vector<std::string> other_windows(const Output& search, const std::string& main) {
    std::vector<std::string> others;
    std::istringstream in(search.out);
    for (std::string window; std::getline(in, window);) {
        if (!window.empty() && window != main) others.push_back(window);
    }
    return others;
}

TEST_F(SessionOnX, AGameOverBoxLeavesTheDeviceRunningUnderneath) {
    // Every write fails, for root too: the writers' lock file is a folder.
    // The keys are stored already, so the start writes nothing; a stored
    // high score of -1 is beaten by any game.
    m_config.make_folder("Corvenna/Tamarind50.conf.guard");
    start({}, "Key1=2\nKey2=3\nKey3=4\nKey4=39\nKey5=40\nHiScore1=-1\n");
    ASSERT_FALSE(m_window.empty());
    std::this_thread::sleep_for(500ms);
    const QImage power_on = shot();
    const auto windows = [&] {
        return other_windows(
            xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_program->pid())}),
            m_window);
    };
    ASSERT_TRUE(windows().empty()) << text_of(log_file());

    // Game A; the hero walked right again and again meets the items soon.
    xdotool({"key", "1"});
    std::this_thread::sleep_for(300ms);
    xdotool({"key", "1"});
    std::this_thread::sleep_for(3600ms);
    const auto played = Clock::now();
    std::vector<std::string> box;
    while (box.empty() && Clock::now() - played < 150s) {
        xdotool({"key", "Right"});
        std::this_thread::sleep_for(250ms);
        box = windows();
    }
    ASSERT_EQ(box.size(), 1u) << "no message box at game over; the program said:\n"
                              << text_of(log_file());
    const auto box_up = Clock::now();
    // Out of the way of the face (there is no window manager to place it).
    xdotool({"windowmove", box.front(), "0", "0"});
    const QImage game_over = shot();
    EXPECT_LT(change(power_on, game_over, "im_panel_game_a"), kSame) << "not game A's end";

    // The final picture stays 30 s after the write, then the time of day.
    std::this_thread::sleep_for(box_up + 34s - Clock::now());
    const QImage later = shot();
    EXPECT_EQ(windows(), box) << "the box should still be open";
    EXPECT_GT(change(power_on, later, "im_panel_game_a"), kChanged) << "still on the game";
    EXPECT_LT(change(power_on, later, "im_panel_time_1"), kSame) << "not the time of day";

    // Open for 40 s in all; OK closes it, and the program goes on.
    std::this_thread::sleep_for(box_up + 40s - Clock::now());
    const QPoint ok = QPoint(20, 20);
    xdotool({"mousemove", std::to_string(ok.x()), std::to_string(ok.y())});
    xdotool({"key", "Return"});
    const auto deadline = Clock::now() + 5s;
    while (!windows().empty() && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(windows().empty()) << "the box did not close";
    EXPECT_TRUE(m_program->running()) << text_of(log_file());
    // The box told it; standard error has nothing more to say.
    EXPECT_EQ(text_of(log_file()).find("Failed to set data"), std::string::npos)
        << text_of(log_file());
}

}  // namespace
}  // namespace tamarind::e2e
