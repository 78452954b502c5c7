/*
 * Tests the clock side of the device: time of day, date, alarm and chrono displays, the blinking
 * colon, and the left and right buttons while the time is shown. Modes are reached by pressing
 * TIME as often as the mode's number, then time is advanced by hand and the display is read. Tests
 * with several cases build a new host and device for each one, so that no mode or blink phase
 * carries over; the others use the fixture's own.
 */
#include "device_fixture.h"

namespace tamarind::core::testing {
namespace {

class ClockTest : public DeviceTest {
protected:
    // Powers on and steps with TIME into `mode` (1..5).
    void show_mode(int mode) {
        device.start();
        for (int m = 0; m < mode; ++m) press(Button::Time);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(state().Gam_Mode, mode);
    }
};

TEST_F(ClockTest, TimeOfDayInTwelveHourForm) {
    // Hour 0 shows as 12 am, 12 stays 12 but pm, and 13 becomes 1 with a blank in front: 13:07
    // gives " 107". Minutes keep their leading zero.
    const struct {
        int hour, minute;
        const char* digits;
        bool pm;
    } cases[] = {
        {0, 5, "1205", false},  {12, 30, "1230", true}, {13, 7, " 107", true},
        {23, 59, "1159", true}, {9, 0, " 900", false},  {11, 59, "1159", false},
    };
    for (const auto& c : cases) {
        FakeHost h;
        h.time = {3, 4, c.hour, c.minute};
        Device d(h);
        d.start();
        d.button_down(Button::Time);
        d.advance_by(1);
        EXPECT_EQ(shown_digits(d.display()), c.digits) << c.hour << ":" << c.minute;
        EXPECT_EQ(d.display().visible(Segment::im_panel_time_pm), c.pm);
        EXPECT_EQ(d.display().visible(Segment::im_panel_time_am), !c.pm);
        EXPECT_TRUE(d.display().visible(Segment::im_panel_time_1));
        EXPECT_FALSE(d.display().visible(Segment::im_panel_bell));
    }
}

TEST_F(ClockTest, DateShowsMonthAndDay) {
    const struct {
        int month, day;
        // Month and day are each padded with a blank to two places, unlike minutes.
        const char* digits;
    } cases[] = {{7, 9, " 7 9"}, {12, 25, "1225"}, {10, 1, "10 1"}, {1, 31, " 131"}};
    for (const auto& c : cases) {
        FakeHost h;
        // 18:45 would read " 645" as a time, which matches none of the dates.
        h.time = {c.month, c.day, 18, 45};
        Device d(h);
        d.start();
        for (int m = 0; m < 5; ++m) {
            d.button_down(Button::Time);
            d.button_up(Button::Time);
        }
        d.advance_by(1);
        EXPECT_EQ(shown_digits(d.display()), c.digits);
        EXPECT_TRUE(d.display().visible(Segment::im_panel_date));
    }
}

TEST_F(ClockTest, ColonBlinksFromTheMomentTheModeWasEntered) {
    for (int mode : {Mode_Time_1, Mode_Alarm, Mode_Date}) {
        FakeHost h;
        Device d(h);
        d.start();
        // A blink counted from power-on would change 266 ms after the last press, at 1500, and
        // fail the check 500 ms after it.
        d.advance_by(1234);  // not on a second boundary
        for (int m = 0; m < mode; ++m) {
            d.button_down(Button::Time);
            d.button_up(Button::Time);
        }
        EXPECT_FALSE(d.display().visible(Segment::im_panel_time_colon)) << mode;
        d.advance_by(1);
        EXPECT_TRUE(d.display().visible(Segment::im_panel_time_colon)) << mode;
        // Now 500 ms after the press, the last moment the colon is lit; it is dark at 501 and lit
        // again at 1001.
        d.advance_by(499);
        EXPECT_TRUE(d.display().visible(Segment::im_panel_time_colon)) << mode;
        d.advance_by(1);
        EXPECT_FALSE(d.display().visible(Segment::im_panel_time_colon)) << mode;
        d.advance_by(500);
        EXPECT_TRUE(d.display().visible(Segment::im_panel_time_colon)) << mode;
    }
}

TEST_F(ClockTest, ANewMinuteShowsWithinHalfASecond) {
    host.time = {1, 1, 10, 59};
    show_mode(Mode_Time_1);
    wait(1);
    EXPECT_EQ(digits(), "1059");
    host.time = {1, 1, 11, 0};  // the computer's clock moves on, or is set
    // Hour and minute both change here, and half a second is all the device gets to notice.
    wait(500);
    EXPECT_EQ(digits(), "1100");
}

TEST_F(ClockTest, AlarmAndChronoAreFixedDisplays) {
    show_mode(Mode_Alarm);
    // Ten seconds on, the alarm still has to read 12:00 am.
    wait(10'000);
    EXPECT_EQ(digits(), "1200");
    EXPECT_TRUE(lit(Segment::im_panel_alarm));
    EXPECT_TRUE(lit(Segment::im_panel_time_am));
    EXPECT_FALSE(lit(Segment::im_panel_time_pm));

    press(Button::Time);
    ASSERT_EQ(state().Gam_Mode, Mode_Chrono);
    // Discards the changes made by entering the mode, so that the next call reports those of the
    // following minute alone. None may come, so the colon does not blink here.
    device.display().take_changes();
    wait(60'000);
    EXPECT_TRUE(device.display().take_changes().none());
    EXPECT_EQ(digits(), "0000");
    EXPECT_TRUE(lit(Segment::im_panel_time_colon));
}

TEST_F(ClockTest, LeftAndRightChangeOnlyTheirPictures) {
    show_mode(Mode_Time_1);
    wait(1);
    device.display().take_changes();
    device.inp_left_down();
    device.inp_left_up();
    device.inp_right_down();
    device.inp_right_up();
    // Equality works both ways: both button pictures must be reported, although each ends up unlit
    // again, and no other segment may be. No time passes in between, so the colon's blink cannot
    // add to the set.
    SegmentSet pictures;
    pictures.set(index_of(Segment::btn_left_down)).set(index_of(Segment::btn_right_down));
    EXPECT_EQ(device.display().take_changes(), pictures);
    EXPECT_FALSE(lit(Segment::btn_left_down) || lit(Segment::btn_right_down));
    EXPECT_EQ(state().Gam_Mode, Mode_Time_1);
    EXPECT_EQ(state().Gam_Hero_Pos, 0);
}

}  // namespace
}  // namespace tamarind::core::testing
