/*
 * Follows the device from mode to mode: which button leads where, what a mode shows on entry and
 * which timers it runs. Nothing is started by the fixture here, so a test first calls start or
 * uses enter, which jumps to any mode without buttons. Modes 1 to 5 are the ring TIME walks
 * through, 6 and 7 wait for a game to begin, 8 and 9 are play and 10 follows a finished game.
 */
#include "device_fixture.h"

namespace tamarind::core::testing {
namespace {

// Puts the device straight into a mode, as entering it would.
void enter(Device& device, int mode) {
    // Gam_Set_Mode acts on the mode number in the state, so the number has to be written before
    // the call.
    device.start();
    device.state().Gam_Mode = mode;
    device.Gam_Set_Mode();
}

TEST_F(DeviceTest, NothingShowsOrRunsBeforeThePlayAction) {
    EXPECT_EQ(device.display().take_changes().count(), 0u);
    for (const SegmentInfo& info : kSegmentTable) EXPECT_FALSE(lit(info.segment)) << info.name;
    EXPECT_EQ(device.next_due(), std::nullopt);
    device.start();
    EXPECT_EQ(digits(), "8888");
    EXPECT_TRUE(lit(Segment::im_panel_bell));
    // No timer runs on the power-on picture, so it stays until a button is pressed.
    EXPECT_EQ(device.next_due(), std::nullopt);
}

TEST_F(DeviceTest, ButtonsByMode) {
    // For each mode: where GAME A, GAME B and TIME down lead; LEFT and RIGHT
    // never change the mode.
    const struct {
        int mode, game_a, game_b, time;
    } rows[] = {
        {0, 1, 1, 1}, {1, 6, 7, 2}, {2, 6, 7, 3}, {3, 6, 7, 4}, {4, 6, 7, 5},  {5, 6, 7, 1},
        {6, 6, 6, 6}, {7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9}, {10, 6, 7, 1},
    };
    // In modes 6 to 9 no press leads away: a waiting or running game keeps its mode. The buttons
    // are only pressed here, never released, because a release can start a waiting game.
    for (const auto& row : rows) {
        for (const auto& [button, expected] :
             {std::pair{Button::GameA, row.game_a}, std::pair{Button::GameB, row.game_b},
              std::pair{Button::Time, row.time}, std::pair{Button::Left, row.mode},
              std::pair{Button::Right, row.mode}}) {
            FakeHost h;
            Device d(h);
            enter(d, row.mode);
            d.button_down(button);
            EXPECT_EQ(d.state().Gam_Mode, expected)
                << "mode " << row.mode << " button " << static_cast<int>(button);
        }
    }
}

TEST_F(DeviceTest, EveryButtonShowsItsPressedPictureInEveryMode) {
    const struct {
        Button button;
        Segment picture;
    } buttons[] = {{Button::GameA, Segment::btn_game_a_down},
                   {Button::GameB, Segment::btn_game_b_down},
                   {Button::Time, Segment::btn_time_down},
                   {Button::Left, Segment::btn_left_down},
                   {Button::Right, Segment::btn_right_down}};
    for (int mode = 0; mode <= 10; ++mode) {
        for (const auto& b : buttons) {
            FakeHost h;
            Device d(h);
            enter(d, mode);
            // The picture must light even where the press has no other effect, and must survive
            // the mode change that the press may cause.
            d.button_down(b.button);
            d.button_down(b.button);  // a repeat
            EXPECT_TRUE(d.display().visible(b.picture)) << mode;
            d.button_up(b.button);
            EXPECT_FALSE(d.display().visible(b.picture)) << mode;
        }
    }
}

TEST_F(DeviceTest, FirstGameAPressAfterPowerOnShowsTheTime) {
    device.start();
    // In mode 0 the game buttons only lead to mode 1, so it takes a second press to choose the
    // game.
    press(Button::GameA);
    EXPECT_EQ(state().Gam_Mode, Mode_Time_1);
    press(Button::GameA);
    EXPECT_EQ(state().Gam_Mode, Mode_Game_A_Ready);
}

TEST_F(DeviceTest, TimeStepsThroughTheClockModesAndWraps) {
    device.start();
    for (int expected : {1, 2, 3, 4, 5, 1}) {
        press(Button::Time);
        EXPECT_EQ(state().Gam_Mode, expected);
    }
}

TEST_F(DeviceTest, TimeLeftAndRightShareOneHeldFlag) {
    enter(device, Mode_Time_1);
    device.inp_time_down();
    EXPECT_EQ(state().Gam_Mode, Mode_Time_2);
    device.inp_left_down();  // ignored while TIME is held
    EXPECT_TRUE(lit(Segment::btn_left_down));
    device.inp_left_up();  // re-arms all three, TIME still down
    // TIME was never released, but letting go of LEFT cleared the shared flag. This call therefore
    // counts as a new press and goes from mode 2 to mode 3.
    device.inp_time_down();
    EXPECT_EQ(state().Gam_Mode, Mode_Alarm);
}

TEST_F(DeviceTest, RepeatedGameADownChangesNothing) {
    enter(device, Mode_Time_1);
    host.take_sounds();
    // Twenty downs without a release are one press, so the start sound plays once.
    for (int i = 0; i < 20; ++i) device.inp_game_a_down();
    EXPECT_EQ(state().Gam_Mode, Mode_Game_A_Ready);
    EXPECT_EQ(host.take_sounds(), std::vector<Sample>{Sample::Start});
}

TEST_F(DeviceTest, QuickPressStartsTheGameAfterTheWait) {
    enter(device, Mode_Time_1);
    // Entry 1 is game A's high score. It fills the digits during the 3450 ms wait and gives way to
    // a score of 0 when play begins.
    device.state().Gam_HiScore = {0, 42, 7};
    press(Button::GameA);
    EXPECT_EQ(digits(), "  42");
    EXPECT_TRUE(lit(Segment::im_panel_game_a));
    EXPECT_TRUE(lit(Segment::im_gate_2_down));
    wait(3449);
    EXPECT_EQ(state().Gam_Mode, Mode_Game_A_Ready);
    wait(1);
    EXPECT_EQ(state().Gam_Mode, Mode_Game_A);
    EXPECT_EQ(digits(), "   0");
    EXPECT_FALSE(device.timer(TimerId::Timer_Game_Start).enabled());
}

TEST_F(DeviceTest, HoldingTheGameButtonKeepsTheHighScoreUntilRelease) {
    enter(device, Mode_Time_1);
    device.state().Gam_HiScore = {0, 0, 15};
    device.inp_game_b_down();
    // The wait of 3450 ms runs out while the button is down, and its timer stops without starting
    // play. The release below then starts the game at once.
    wait(5000);
    EXPECT_EQ(state().Gam_Mode, Mode_Game_B_Ready);
    EXPECT_EQ(digits(), "  15");
    EXPECT_FALSE(device.timer(TimerId::Timer_Game_Start).enabled());
    device.inp_game_b_up();
    EXPECT_EQ(state().Gam_Mode, Mode_Game_B);
    EXPECT_EQ(device.timer(TimerId::Timer_Game).interval(), 440);
}

TEST_F(DeviceTest, OtherGameButtonDoesNotSwitchAPendingGame) {
    enter(device, Mode_Time_1);
    press(Button::GameA);
    // 1000 and 2450 make 3450 from the first press, so GAME B neither replaces the waiting game
    // nor begins the wait again.
    wait(1000);
    press(Button::GameB);
    wait(2450);
    EXPECT_EQ(state().Gam_Mode, Mode_Game_A);
}

TEST_F(DeviceTest, ModeTwoKeepsTheClockRunning) {
    host.time = {7, 9, 13, 7};
    enter(device, Mode_Time_1);
    wait(1);
    const auto due = device.timer(TimerId::Timer_Clock).due();
    press(Button::Time);
    EXPECT_EQ(state().Gam_Mode, Mode_Time_2);
    EXPECT_TRUE(lit(Segment::im_panel_time_2));
    EXPECT_FALSE(lit(Segment::im_panel_time_1));
    // Moving from mode 1 to mode 2 must not restart the clock timer, so its due time stays the
    // same.
    EXPECT_EQ(device.timer(TimerId::Timer_Clock).due(), due);
    host.time.minute = 8;
    wait(500);
    // The clock asks the host again within 500 ms and picks up the new minute. Hour 13 shows as 1
    // with a blank in front.
    EXPECT_EQ(digits(), " 108");
}

TEST_F(DeviceTest, ModesWithoutACaseChangeNothing) {
    enter(device, Mode_Alarm);
    wait(1);
    // Writing int{} around the constant gives the list a single element type, which the range loop
    // needs to deduce it.
    for (int mode : {int{Mode_Game_Over}, 11, -1}) {
        device.display().take_changes();
        const auto due = device.next_due();
        device.state().Gam_Mode = mode;
        device.Gam_Set_Mode();
        // Leaving face and timers alone is what keeps the final picture standing in mode 10 and
        // lets the timer that ends it run on.
        EXPECT_TRUE(device.display().take_changes().none()) << mode;
        EXPECT_EQ(device.next_due(), due) << mode;
    }
}

TEST_F(DeviceTest, LeavingAModeStopsEveryTimer) {
    enter(device, Mode_Game_A);
    device.state().Gam_Mode = Mode_Chrono;
    device.Gam_Set_Mode();
    // Play had a step timer running, and this mode starts none of its own, so nothing may be due
    // any more.
    EXPECT_EQ(device.next_due(), std::nullopt);
    EXPECT_EQ(digits(), "0000");
    EXPECT_TRUE(lit(Segment::im_panel_time_colon));
    EXPECT_TRUE(lit(Segment::im_panel_chrono));
}

}  // namespace
}  // namespace tamarind::core::testing
