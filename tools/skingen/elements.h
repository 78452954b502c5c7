#pragma once

// The main window's 85 configurable picture elements and the order in
// which the window stacks them, bottom first. The generator and the preview both walk these.

#include <array>
#include <string_view>

#include "skin/skin_elements.h"

namespace tamarind::skingen {

// Image1..Image85, as the skin reader numbers them.
inline constexpr const auto& kElementNames = skin::kSkinElementNames;

struct StackEntry {
    std::string_view name;
    bool transparent;  // bitmaps leave out the colour of their bottom-left pixel
};

// Bottom to top: body, panel marks, buttons, the game figures, the glass.
inline constexpr std::array<StackEntry, 85> kStackOrder{{
    {"im_background", true},
    {"im_panel_game_a", true},
    {"im_panel_game_b", true},
    {"im_panel_miss_10", true},
    {"im_panel_miss_09", true},
    {"im_panel_miss_08", true},
    {"im_panel_miss_07", true},
    {"im_panel_miss_06", true},
    {"im_panel_miss_05", true},
    {"im_panel_miss_04", true},
    {"im_panel_miss_03", true},
    {"im_panel_miss_02", true},
    {"im_panel_miss_01", true},
    {"im_panel_time_1", true},
    {"im_panel_time_2", true},
    {"im_panel_digit_pos_1", true},
    {"im_panel_digit_pos_2", true},
    {"im_panel_time_colon", true},
    {"im_panel_digit_pos_3", true},
    {"im_panel_digit_pos_4", true},
    {"im_panel_time_am", true},
    {"im_panel_time_pm", true},
    {"im_panel_bell", true},
    {"im_panel_alarm", true},
    {"im_panel_chrono", true},
    {"im_panel_date", true},
    {"im_panel_number_0", true},
    {"im_panel_number_1", true},
    {"im_panel_number_2", true},
    {"im_panel_number_3", true},
    {"im_panel_number_4", true},
    {"im_panel_number_5", true},
    {"im_panel_number_6", true},
    {"im_panel_number_7", true},
    {"im_panel_number_8", true},
    {"im_panel_number_9", true},
    {"btn_set_top", false},
    {"btn_time_down", false},
    {"btn_time_top", false},
    {"btn_game_a_down", false},
    {"btn_game_a_top", false},
    {"btn_game_b_down", false},
    {"btn_game_b_top", false},
    {"btn_left_down", false},
    {"btn_left_top", false},
    {"btn_right_down", false},
    {"btn_right_top", false},
    {"im_hero_01", true},
    {"im_hero_02", true},
    {"im_hero_03", true},
    {"im_hero_04", true},
    {"im_hero_05", true},
    {"im_hero_06", true},
    {"im_hero_07", true},
    {"im_hero_08", true},
    {"im_hero_09", true},
    {"im_hero_11", true},
    {"im_item_1_01", true},
    {"im_item_1_02", true},
    {"im_item_1_03", true},
    {"im_item_1_04", true},
    {"im_item_1_05", true},
    {"im_item_1_06", true},
    {"im_item_1_07", true},
    {"im_item_1_08", true},
    {"im_item_1_09", true},
    {"im_item_1_10", true},
    {"im_item_2_01", true},
    {"im_item_2_02", true},
    {"im_item_2_03", true},
    {"im_item_2_04", true},
    {"im_item_2_05", true},
    {"im_item_2_06", true},
    {"im_item_2_07", true},
    {"im_item_2_08", true},
    {"im_item_2_09", true},
    {"im_item_2_10", true},
    {"im_miss_1", true},
    {"im_miss_2_3", true},
    {"im_miss_4_5", true},
    {"im_miss_6_7", true},
    {"im_miss_8_9", true},
    {"im_gate_1_up", true},
    {"im_gate_2_down", true},
    {"im_background_screen_top", true},
}};

}  // namespace tamarind::skingen
