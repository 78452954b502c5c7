/*
 * Gives each screen element a dense index and translates between that index, its name and its skin
 * number. The table is indexed directly by the enum value when a segment is known, and searched
 * from the front when there is just a name or a skin number. Everything rests on the enum and the
 * table having the same order and length, so a new segment needs an enumerator, a row in the same
 * place and a higher kSegmentCount.
 */
#pragma once

// The printed segments of the device's liquid-crystal screen, and the
// pressed-button pictures that behave like segments. Enumerators follow
// the element numbers of the skin configuration (Image1..Image85), leaving
// out the eight elements the device never touches (body, glass, the raised
// buttons and SET), so walking the enum walks the skin's order.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tamarind::core {

// Values run from 0 without gaps and serve as array indexes, so inserting or moving an enumerator
// shifts the ones after it. From im_panel_game_a on, the skin number is the value plus 9: 5 gives
// 14, and the last, 76, gives 85. The five buttons before it follow no such rule.
enum class Segment : std::uint8_t {
    btn_game_a_down,
    btn_game_b_down,
    btn_time_down,
    btn_left_down,
    btn_right_down,
    im_panel_game_a,
    im_panel_game_b,
    im_panel_miss_01,
    im_panel_miss_02,
    im_panel_miss_03,
    im_panel_miss_04,
    im_panel_miss_05,
    im_panel_miss_06,
    im_panel_miss_07,
    im_panel_miss_08,
    im_panel_miss_09,
    im_panel_miss_10,
    im_panel_digit_pos_1,
    im_panel_digit_pos_2,
    im_panel_digit_pos_3,
    im_panel_digit_pos_4,
    im_panel_time_colon,
    im_panel_time_am,
    im_panel_time_pm,
    im_panel_time_1,
    im_panel_time_2,
    im_panel_bell,
    im_panel_alarm,
    im_panel_chrono,
    im_panel_date,
    // The ten digits are consecutive, so digit d sits d places after this one: 7 is value 37, skin
    // number 46.
    im_panel_number_0,
    im_panel_number_1,
    im_panel_number_2,
    im_panel_number_3,
    im_panel_number_4,
    im_panel_number_5,
    im_panel_number_6,
    im_panel_number_7,
    im_panel_number_8,
    im_panel_number_9,
    im_hero_01,
    im_hero_02,
    im_hero_03,
    im_hero_04,
    im_hero_05,
    im_hero_06,
    im_hero_07,
    im_hero_08,
    im_hero_09,
    // Follows im_hero_09 directly, as there is no im_hero_10. Counting on from im_hero_01 (40)
    // works for 1 to 9 but not here: 40 + 10 would be 50, which is im_miss_1, while this is 49.
    im_hero_11,
    im_miss_1,
    // The danger table in core/game.cpp likewise gives positions 2 and 3 one figure number,
    // whichever of the two cells hits.
    im_miss_2_3,
    im_miss_4_5,
    im_miss_6_7,
    im_miss_8_9,
    im_gate_1_up,
    im_gate_2_down,
    // The items lie lane by lane, ten cells each, so a lane and cell give 57 + (lane - 1) * 10 +
    // (cell - 1): lane 2, cell 4 is 70, im_item_2_04.
    im_item_1_01,
    im_item_1_02,
    im_item_1_03,
    im_item_1_04,
    im_item_1_05,
    im_item_1_06,
    im_item_1_07,
    im_item_1_08,
    im_item_1_09,
    im_item_1_10,
    im_item_2_01,
    im_item_2_02,
    im_item_2_03,
    im_item_2_04,
    im_item_2_05,
    im_item_2_06,
    im_item_2_07,
    im_item_2_08,
    im_item_2_09,
    im_item_2_10,
};

// Has to equal the number of enumerators. Table rows beyond it do not compile; with too few rows,
// the rest of the array would be filled with empty names and skin number 0.
inline constexpr std::size_t kSegmentCount = 77;

constexpr std::size_t index_of(Segment s) {
    return static_cast<std::size_t>(s);
}

struct SegmentInfo {
    Segment segment;
    // Views a string literal, so it stays valid for the whole run.
    std::string_view name;  // the component name the skin and scripts use
    int skin_number;        // N of the skin's ImageN section
};

// One row per segment, in enum order.
inline constexpr std::array<SegmentInfo, kSegmentCount> kSegmentTable{{
    {Segment::btn_game_a_down, "btn_game_a_down", 3},
    {Segment::btn_game_b_down, "btn_game_b_down", 5},
    {Segment::btn_time_down, "btn_time_down", 7},
    {Segment::btn_left_down, "btn_left_down", 10},
    {Segment::btn_right_down, "btn_right_down", 12},
    {Segment::im_panel_game_a, "im_panel_game_a", 14},
    {Segment::im_panel_game_b, "im_panel_game_b", 15},
    {Segment::im_panel_miss_01, "im_panel_miss_01", 16},
    {Segment::im_panel_miss_02, "im_panel_miss_02", 17},
    {Segment::im_panel_miss_03, "im_panel_miss_03", 18},
    {Segment::im_panel_miss_04, "im_panel_miss_04", 19},
    {Segment::im_panel_miss_05, "im_panel_miss_05", 20},
    {Segment::im_panel_miss_06, "im_panel_miss_06", 21},
    {Segment::im_panel_miss_07, "im_panel_miss_07", 22},
    {Segment::im_panel_miss_08, "im_panel_miss_08", 23},
    {Segment::im_panel_miss_09, "im_panel_miss_09", 24},
    {Segment::im_panel_miss_10, "im_panel_miss_10", 25},
    {Segment::im_panel_digit_pos_1, "im_panel_digit_pos_1", 26},
    {Segment::im_panel_digit_pos_2, "im_panel_digit_pos_2", 27},
    {Segment::im_panel_digit_pos_3, "im_panel_digit_pos_3", 28},
    {Segment::im_panel_digit_pos_4, "im_panel_digit_pos_4", 29},
    {Segment::im_panel_time_colon, "im_panel_time_colon", 30},
    {Segment::im_panel_time_am, "im_panel_time_am", 31},
    {Segment::im_panel_time_pm, "im_panel_time_pm", 32},
    {Segment::im_panel_time_1, "im_panel_time_1", 33},
    {Segment::im_panel_time_2, "im_panel_time_2", 34},
    {Segment::im_panel_bell, "im_panel_bell", 35},
    {Segment::im_panel_alarm, "im_panel_alarm", 36},
    {Segment::im_panel_chrono, "im_panel_chrono", 37},
    {Segment::im_panel_date, "im_panel_date", 38},
    {Segment::im_panel_number_0, "im_panel_number_0", 39},
    {Segment::im_panel_number_1, "im_panel_number_1", 40},
    {Segment::im_panel_number_2, "im_panel_number_2", 41},
    {Segment::im_panel_number_3, "im_panel_number_3", 42},
    {Segment::im_panel_number_4, "im_panel_number_4", 43},
    {Segment::im_panel_number_5, "im_panel_number_5", 44},
    {Segment::im_panel_number_6, "im_panel_number_6", 45},
    {Segment::im_panel_number_7, "im_panel_number_7", 46},
    {Segment::im_panel_number_8, "im_panel_number_8", 47},
    {Segment::im_panel_number_9, "im_panel_number_9", 48},
    {Segment::im_hero_01, "im_hero_01", 49},
    {Segment::im_hero_02, "im_hero_02", 50},
    {Segment::im_hero_03, "im_hero_03", 51},
    {Segment::im_hero_04, "im_hero_04", 52},
    {Segment::im_hero_05, "im_hero_05", 53},
    {Segment::im_hero_06, "im_hero_06", 54},
    {Segment::im_hero_07, "im_hero_07", 55},
    {Segment::im_hero_08, "im_hero_08", 56},
    {Segment::im_hero_09, "im_hero_09", 57},
    {Segment::im_hero_11, "im_hero_11", 58},
    {Segment::im_miss_1, "im_miss_1", 59},
    {Segment::im_miss_2_3, "im_miss_2_3", 60},
    {Segment::im_miss_4_5, "im_miss_4_5", 61},
    {Segment::im_miss_6_7, "im_miss_6_7", 62},
    {Segment::im_miss_8_9, "im_miss_8_9", 63},
    {Segment::im_gate_1_up, "im_gate_1_up", 64},
    {Segment::im_gate_2_down, "im_gate_2_down", 65},
    {Segment::im_item_1_01, "im_item_1_01", 66},
    {Segment::im_item_1_02, "im_item_1_02", 67},
    {Segment::im_item_1_03, "im_item_1_03", 68},
    {Segment::im_item_1_04, "im_item_1_04", 69},
    {Segment::im_item_1_05, "im_item_1_05", 70},
    {Segment::im_item_1_06, "im_item_1_06", 71},
    {Segment::im_item_1_07, "im_item_1_07", 72},
    {Segment::im_item_1_08, "im_item_1_08", 73},
    {Segment::im_item_1_09, "im_item_1_09", 74},
    {Segment::im_item_1_10, "im_item_1_10", 75},
    {Segment::im_item_2_01, "im_item_2_01", 76},
    {Segment::im_item_2_02, "im_item_2_02", 77},
    {Segment::im_item_2_03, "im_item_2_03", 78},
    {Segment::im_item_2_04, "im_item_2_04", 79},
    {Segment::im_item_2_05, "im_item_2_05", 80},
    {Segment::im_item_2_06, "im_item_2_06", 81},
    {Segment::im_item_2_07, "im_item_2_07", 82},
    {Segment::im_item_2_08, "im_item_2_08", 83},
    {Segment::im_item_2_09, "im_item_2_09", 84},
    {Segment::im_item_2_10, "im_item_2_10", 85},
}};

// Reads the row by position without comparing its segment field, so s has to be one of the
// declared enumerators.
constexpr std::string_view name_of(Segment s) {
    return kSegmentTable[index_of(s)].name;
}
// The match is exact and case-sensitive; an unknown or empty name gives nullopt.
constexpr std::optional<Segment> segment_by_name(std::string_view name) {
    for (const SegmentInfo& info : kSegmentTable) {
        if (info.name == name) return info.segment;
    }
    return std::nullopt;
}

// Numbers without a row, such as 4 or 13, give nullopt, as does anything outside 3 to 85.
constexpr std::optional<Segment> segment_by_skin_number(int n) {
    for (const SegmentInfo& info : kSegmentTable) {
        if (info.skin_number == n) return info.segment;
    }
    return std::nullopt;
}

static_assert(kSegmentTable.size() == kSegmentCount);
// Compares the last segment's row by name: a row left out earlier would leave index 76 empty and
// break the build here. Two earlier rows swapped would still pass, so their order needs care.
static_assert(name_of(Segment::im_item_2_10) == "im_item_2_10");

}  // namespace tamarind::core
