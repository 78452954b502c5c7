// A script played in the window with --replay shows the faces
// tamarind-device prints for it.

#include <gtest/gtest.h>

#include "tests/e2e/session_fixture.h"

namespace tamarind::e2e {
namespace {

TEST_F(SessionOnX, ReplayShowsTheFacesTheDriverPrints) {
    // Faces in pairs 600 ms apart: what the window shows between them is
    // what both print, whatever moves in between.
    const std::string pair = "face\nwait 600\nface\nwait 1000\n";
    const std::string script =
        "# by hand\n"
        "clock 2026-05-17 20:41:30\n"
        "hiscore A 7\n"
        "play\n"
        "wait 1\n" +
        pair + "press GAME_A\nwait 1\n" + pair + "down GAME_A\n" + pair + "up GAME_A\n" + pair +
        "press GAME_A\nwait 3450\ndown RIGHT\n" + pair + "up RIGHT\n" + pair + "state\n";
    const std::filesystem::path file = m_config.write("by_hand.script", script);
    const Output expected = driver(file);
    ASSERT_EQ(expected.status, 0) << expected.out;
    const std::vector<std::string> faces = lines_starting(expected.out, "face ");

    start({"--replay", file.string()});
    ASSERT_FALSE(m_window.empty());
    // One screenshot after the first face of each pair.
    std::vector<QImage> shots;
    const auto deadline = Clock::now() + 40s;
    while (shots.size() < faces.size() / 2 && Clock::now() < deadline) {
        if (lines_starting(text_of(log_file()), "face ").size() > 2 * shots.size()) {
            std::this_thread::sleep_for(150ms);
            shots.push_back(shot());
            // Keys and the pointer do nothing while the replay plays.
            if (shots.size() == 2) {
                xdotool({"key", "3"});
                const QPoint left = rect_of("btn_left_top").center();
                xdotool({"mousemove", std::to_string(left.x()), std::to_string(left.y())});
                xdotool({"click", "1"});
            }
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    const auto printed_all = [&] {
        return lines_starting(text_of(log_file()), "state ").size() == 1;
    };
    while (!printed_all() && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
    const std::string printed = text_of(log_file());
    EXPECT_EQ(lines_starting(printed, "face "), faces);
    EXPECT_EQ(lines_starting(printed, "state "), lines_starting(expected.out, "state "));
    ASSERT_EQ(shots.size(), faces.size() / 2) << printed;
    for (std::size_t i = 1; i < shots.size(); ++i) {
        SCOPED_TRACE(faces[2 * i]);
        expect_shows(shots[0], shots[i], faces[2 * i], faces[2 * i + 1]);
    }
    // The pressed pictures while the script holds GAME_A and RIGHT, and not after.
    EXPECT_GT(change(shots[3], shots[2], "btn_game_a_down"), kChanged);
    EXPECT_GT(change(shots[5], shots[4], "btn_right_down"), kChanged);

    // After the end the keys work again.
    xdotool({"keydown", "1"});
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(change(shots.back(), shot(), "btn_game_a_down"), kChanged);
    xdotool({"keyup", "1"});
}

}  // namespace
}  // namespace tamarind::e2e
