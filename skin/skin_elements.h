#pragma once

// The 85 configurable picture elements of the main window, in the order of
// their Config.ini sections Image1..Image85. Element N is also the N-th entry
// of the loader's element list; the segments among them are the device
// core's, the rest (body, glass overlay, raised buttons, SET) are only
// drawn.

#include <array>
#include <optional>
#include <string_view>

#include "core/segments.h"

namespace tamarind::skin {

inline constexpr int kSkinElementCount = 85;

inline constexpr std::array<std::string_view, kSkinElementCount> kSkinElementNames{{
    "im_background",
    "im_background_screen_top",
    "btn_game_a_down",
    "btn_game_a_top",
    "btn_game_b_down",
    "btn_game_b_top",
    "btn_time_down",
    "btn_time_top",
    "btn_set_top",
    "btn_left_down",
    "btn_left_top",
    "btn_right_down",
    "btn_right_top",
    "im_panel_game_a",
    "im_panel_game_b",
    "im_panel_miss_01",
    "im_panel_miss_02",
    "im_panel_miss_03",
    "im_panel_miss_04",
    "im_panel_miss_05",
    "im_panel_miss_06",
    "im_panel_miss_07",
    "im_panel_miss_08",
    "im_panel_miss_09",
    "im_panel_miss_10",
    "im_panel_digit_pos_1",
    "im_panel_digit_pos_2",
    "im_panel_digit_pos_3",
    "im_panel_digit_pos_4",
    "im_panel_time_colon",
    "im_panel_time_am",
    "im_panel_time_pm",
    "im_panel_time_1",
    "im_panel_time_2",
    "im_panel_bell",
    "im_panel_alarm",
    "im_panel_chrono",
    "im_panel_date",
    "im_panel_number_0",
    "im_panel_number_1",
    "im_panel_number_2",
    "im_panel_number_3",
    "im_panel_number_4",
    "im_panel_number_5",
    "im_panel_number_6",
    "im_panel_number_7",
    "im_panel_number_8",
    "im_panel_number_9",
    "im_hero_01",
    "im_hero_02",
    "im_hero_03",
    "im_hero_04",
    "im_hero_05",
    "im_hero_06",
    "im_hero_07",
    "im_hero_08",
    "im_hero_09",
    "im_hero_11",
    "im_miss_1",
    "im_miss_2_3",
    "im_miss_4_5",
    "im_miss_6_7",
    "im_miss_8_9",
    "im_gate_1_up",
    "im_gate_2_down",
    "im_item_1_01",
    "im_item_1_02",
    "im_item_1_03",
    "im_item_1_04",
    "im_item_1_05",
    "im_item_1_06",
    "im_item_1_07",
    "im_item_1_08",
    "im_item_1_09",
    "im_item_1_10",
    "im_item_2_01",
    "im_item_2_02",
    "im_item_2_03",
    "im_item_2_04",
    "im_item_2_05",
    "im_item_2_06",
    "im_item_2_07",
    "im_item_2_08",
    "im_item_2_09",
    "im_item_2_10",
}};

// The element name of ImageN, or an empty view outside 1..85.
constexpr std::string_view skin_element_name(int n) {
    return n >= 1 && n <= kSkinElementCount ? kSkinElementNames[static_cast<std::size_t>(n - 1)]
                                            : std::string_view{};
}

// The device segment that element N shows, if it is one.
constexpr std::optional<core::Segment> skin_element_segment(int n) {
    return core::segment_by_skin_number(n);
}

namespace detail {
constexpr bool agrees_with_segment_table() {
    for (const core::SegmentInfo& info : core::kSegmentTable) {
        if (skin_element_name(info.skin_number) != info.name) return false;
    }
    int non_segments = 0;
    for (int n = 1; n <= kSkinElementCount; ++n) {
        if (!core::segment_by_skin_number(n)) ++non_segments;
    }
    return non_segments == kSkinElementCount - static_cast<int>(core::kSegmentCount);
}
}  // namespace detail

static_assert(detail::agrees_with_segment_table(),
              "every segment's skin number must name that segment in the element table");

}  // namespace tamarind::skin
