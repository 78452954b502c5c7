/*
 * Pins down the segment table with its lookups, and how Display lights segments, shows digits and
 * records changes. Each test, and each row of the table-driven ones, works on a Display of its
 * own, so no state carries over. Results are read back through visible(), through the digits as
 * text, or through take_changes(), which hands over the changes so far and starts a new record.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/display.h"
#include "device_fixture.h"

namespace tamarind::core {
namespace {

using T = SegmentTables;
using testing::shown_digits;

// Counts over kSegmentTable, each visible segment adding 1, so a segment without a row there would
// go unnoticed.
int count_lit(const Display& d) {
    int n = 0;
    for (const SegmentInfo& info : kSegmentTable) n += d.visible(info.segment);
    return n;
}

// Strictly rising numbers also prove that there are no duplicates, while gaps are allowed. Both
// lookups have to lead back from a row to its own segment.
TEST(SegmentTable, FollowsTheSkinNumbering) {
    int previous = 0;
    for (const SegmentInfo& info : kSegmentTable) {
        EXPECT_GT(info.skin_number, previous) << info.name;
        previous = info.skin_number;
        EXPECT_EQ(segment_by_name(info.name), info.segment);
        EXPECT_EQ(segment_by_skin_number(info.skin_number), info.segment);
    }
    EXPECT_EQ(kSegmentTable.front().skin_number, 3);     // btn_game_a_down
    EXPECT_EQ(kSegmentTable.back().skin_number, 85);     // im_item_2_10
    EXPECT_EQ(segment_by_skin_number(1), std::nullopt);  // the body is not a segment
    // Hero numbers skip 10: the table has im_hero_09 and im_hero_11 but nothing between them.
    EXPECT_EQ(segment_by_name("im_hero_10"), std::nullopt);
}

// The arguments are positions, and the names do not all spell them alike: heroes and items are
// padded to two digits, the panel's numbers and marks are not, and the fourth miss figure is
// called im_miss_6_7.
TEST(SegmentTables, AddressTheRightElements) {
    EXPECT_EQ(name_of(T::Vid_Digit_Pos(3)), "im_panel_digit_pos_3");
    EXPECT_EQ(name_of(T::Vid_Number(7)), "im_panel_number_7");
    EXPECT_EQ(name_of(T::Vid_Panel_Miss(10)), "im_panel_miss_10");
    EXPECT_EQ(name_of(T::Vid_Hero(9)), "im_hero_09");
    EXPECT_EQ(name_of(T::Vid_Hero(11)), "im_hero_11");
    EXPECT_EQ(name_of(T::Vid_Miss(4)), "im_miss_6_7");
    EXPECT_EQ(name_of(T::Vid_Gate(2)), "im_gate_2_down");
    EXPECT_EQ(name_of(T::Vid_Item(1, 10)), "im_item_1_10");
    EXPECT_EQ(name_of(T::Vid_Item(2, 1)), "im_item_2_01");
}

TEST(Display, ShowAllLightsEverySegmentButNumbersAndButtons) {
    Display d;
    d.Vid_Show_All(true);
    EXPECT_EQ(shown_digits(d), "8888");
    // 11 indicators, 4 positions, 10 marks, 10 heroes, 20 items, 5 figures, 2 gates.
    EXPECT_EQ(count_lit(d), 62);
    // The positions read 8888 while the number picture itself stays unlit: a digit is the content
    // of its position, not a segment switched on.
    EXPECT_FALSE(d.visible(Segment::im_panel_number_8));
    EXPECT_FALSE(d.visible(Segment::btn_time_down));
    EXPECT_TRUE(d.visible(Segment::im_panel_bell));
    EXPECT_TRUE(d.visible(Segment::im_panel_miss_10));
}

TEST(Display, ShowAllOffLeavesOnlyTheDigitPositions) {
    Display d;
    d.Vid_Show_All(true);
    d.Vid_Show_All(false);
    EXPECT_EQ(shown_digits(d), "8888");
    // Together with the loop below, a count of 4 proves that nothing but the positions is lit.
    EXPECT_EQ(count_lit(d), 4);
    for (int p = 1; p <= 4; ++p) EXPECT_TRUE(d.visible(T::Vid_Digit_Pos(p)));
}

// The score is shown modulo 10000 without leading zeros: 10042 gives 42, and INT_MAX, 2147483647,
// gives 3647. A zero still shows one digit, and hiding the score blanks all four positions.
// INT_MIN is there besides -1 because it has no positive counterpart in an int.
TEST(Display, PanelScore) {
    const struct {
        int value;
        bool show;
        const char* expected;
    } cases[] = {
        {0, true, "   0"},
        {42, true, "  42"},
        // Each digit from its first value on: a digit that starts one later is blank there.
        {9, true, "   9"},
        {10, true, "  10"},
        {99, true, "  99"},
        {100, true, " 100"},
        {999, true, " 999"},
        {1000, true, "1000"},
        {1200, true, "1200"},
        {8888, true, "8888"},
        {10000, true, "   0"},
        {9999, true, "9999"},
        {10042, true, "  42"},
        {INT_MAX, true, "3647"},
        {1234, false, "    "},
        // A damaged negative high score must not reach outside the number pictures.
        {-1, true, "   0"},
        {INT_MIN, true, "   0"},
    };
    for (const auto& c : cases) {
        Display d;
        d.Vid_Show_Panel_Score(c.value, c.show);
        EXPECT_EQ(shown_digits(d), c.expected) << c.value;
    }
}

TEST(Display, PanelMissClampsByComparison) {
    const struct { int count, lit; } cases[] = {{-3, 0}, {0, 0}, {5, 5}, {10, 10}, {11, 10}};
    for (const auto& c : cases) {
        Display d;
        // All ten marks are lit first, so the second call must also darken those above its count:
        // for 5, marks 6 to 10 have to go out.
        d.Vid_Show_Panel_Miss(10);
        d.Vid_Show_Panel_Miss(c.count);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(d.visible(T::Vid_Panel_Miss(i)), i <= c.lit) << c.count << " mark " << i;
        }
    }
}

// The two gate pictures exclude each other, so showing one must put out the other. A number that
// is neither 1 nor 2 puts out both.
TEST(Display, GateAndHero) {
    Display d;
    d.Vid_Show_Gate(2);
    EXPECT_TRUE(d.visible(Segment::im_gate_2_down));
    EXPECT_FALSE(d.visible(Segment::im_gate_1_up));
    d.Vid_Show_Gate(1);
    EXPECT_TRUE(d.visible(Segment::im_gate_1_up));
    EXPECT_FALSE(d.visible(Segment::im_gate_2_down));
    d.Vid_Show_Gate(3);
    EXPECT_FALSE(d.visible(Segment::im_gate_1_up) || d.visible(Segment::im_gate_2_down));

    // Empties the record left by the gate calls, so that the check below sees the hero calls
    // alone. Positions 0 and 10 have no picture and must change nothing.
    d.take_changes();
    d.Vid_Show_Hero(0, true);
    d.Vid_Show_Hero(10, true);
    EXPECT_TRUE(d.take_changes().none());
    d.Vid_Show_Hero(11, true);
    EXPECT_TRUE(d.visible(Segment::im_hero_11));
}

TEST(Display, RecordsOnlyRealChanges) {
    Display d;
    d.Vid_Show_All(false);
    // Drops whatever the first call changed; only the repeated call is under test.
    d.take_changes();
    d.Vid_Show_All(false);  // sets everything again, changes nothing
    EXPECT_TRUE(d.take_changes().none());

    d.show(Segment::im_hero_03, true);
    d.set_digit(2, 5);
    // Position 2 held an 8, so the first 5 is a change and the second is not. Either way the
    // position is listed once.
    d.set_digit(2, 5);
    std::vector<Segment> changed;
    for_each_segment(d.take_changes(), [&](Segment s) { changed.push_back(s); });
    // The order is that of the segments, not of the calls: the hero was shown first but comes
    // last.
    EXPECT_EQ(changed, (std::vector<Segment>{Segment::im_panel_digit_pos_2, Segment::im_hero_03}));
    EXPECT_TRUE(d.take_changes().none());

    // A skin picture in a position counts as a change, and the next digit replaces it.
    d.set_digit_skin_picture(2);
    EXPECT_EQ(d.digit(2).kind, DigitContent::Kind::SkinPicture);
    d.set_digit(2, 5);
    // Both changes fall on the same segment, hence 1. The position ends with the 5 it had at the
    // last take_changes() and is still reported: a change counts even when a later one undoes it.
    EXPECT_EQ(d.take_changes().count(), 1u);
    EXPECT_EQ(d.digit(2), DigitContent::of(5));
}

}  // namespace
}  // namespace tamarind::core
