#pragma once

// The main window's picture elements as data: where each one is, what it
// shows and whether it is shown. The skin loader fills it from Config.ini;
// the window draws it, taking the segments' visibility from the device.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>

namespace tamarind::skin {

enum class PictureKind : std::uint8_t { Bitmap, Png, Jpeg, Icon };

// A decoded picture, ready to draw as it is: premultiplied ARGB, and for a
// bitmap in a transparent element the colour of its bottom-left pixel
// already made fully transparent. A PNG keeps its own alpha.
struct Picture {
    QImage image;
    PictureKind kind = PictureKind::Bitmap;
    // A bitmap whose file carried alpha that is not fully opaque: drawn
    // opaque all the same (a maker who converted a PNG wants to know).
    bool alpha_ignored = false;
};

struct Element {
    QRect rect;  // on the client area, offsets applied
    std::optional<Picture> picture;
    bool visible = false;  // the device's segments take theirs from the device
    bool transparent = false;
};

struct StackEntry {
    int skin_number;  // N of ImageN
    bool transparent;
};

// The 85 configurable elements bottom to top. The backdrop and the logo lie
// below all of them, the game menu button pair above.
inline constexpr std::array<StackEntry, 85> kStackOrder{{
    {1, true},    // im_background
    {14, true},   // im_panel_game_a
    {15, true},   // im_panel_game_b
    {25, true},   // im_panel_miss_10
    {24, true},   // im_panel_miss_09
    {23, true},   // im_panel_miss_08
    {22, true},   // im_panel_miss_07
    {21, true},   // im_panel_miss_06
    {20, true},   // im_panel_miss_05
    {19, true},   // im_panel_miss_04
    {18, true},   // im_panel_miss_03
    {17, true},   // im_panel_miss_02
    {16, true},   // im_panel_miss_01
    {33, true},   // im_panel_time_1
    {34, true},   // im_panel_time_2
    {26, true},   // im_panel_digit_pos_1
    {27, true},   // im_panel_digit_pos_2
    {30, true},   // im_panel_time_colon
    {28, true},   // im_panel_digit_pos_3
    {29, true},   // im_panel_digit_pos_4
    {31, true},   // im_panel_time_am
    {32, true},   // im_panel_time_pm
    {35, true},   // im_panel_bell
    {36, true},   // im_panel_alarm
    {37, true},   // im_panel_chrono
    {38, true},   // im_panel_date
    {39, true},   // im_panel_number_0
    {40, true},   // im_panel_number_1
    {41, true},   // im_panel_number_2
    {42, true},   // im_panel_number_3
    {43, true},   // im_panel_number_4
    {44, true},   // im_panel_number_5
    {45, true},   // im_panel_number_6
    {46, true},   // im_panel_number_7
    {47, true},   // im_panel_number_8
    {48, true},   // im_panel_number_9
    {9, false},   // btn_set_top
    {7, false},   // btn_time_down
    {8, false},   // btn_time_top
    {3, false},   // btn_game_a_down
    {4, false},   // btn_game_a_top
    {5, false},   // btn_game_b_down
    {6, false},   // btn_game_b_top
    {10, false},  // btn_left_down
    {11, false},  // btn_left_top
    {12, false},  // btn_right_down
    {13, false},  // btn_right_top
    {49, true},   // im_hero_01
    {50, true},   // im_hero_02
    {51, true},   // im_hero_03
    {52, true},   // im_hero_04
    {53, true},   // im_hero_05
    {54, true},   // im_hero_06
    {55, true},   // im_hero_07
    {56, true},   // im_hero_08
    {57, true},   // im_hero_09
    {58, true},   // im_hero_11
    {66, true},   // im_item_1_01
    {67, true},   // im_item_1_02
    {68, true},   // im_item_1_03
    {69, true},   // im_item_1_04
    {70, true},   // im_item_1_05
    {71, true},   // im_item_1_06
    {72, true},   // im_item_1_07
    {73, true},   // im_item_1_08
    {74, true},   // im_item_1_09
    {75, true},   // im_item_1_10
    {76, true},   // im_item_2_01
    {77, true},   // im_item_2_02
    {78, true},   // im_item_2_03
    {79, true},   // im_item_2_04
    {80, true},   // im_item_2_05
    {81, true},   // im_item_2_06
    {82, true},   // im_item_2_07
    {83, true},   // im_item_2_08
    {84, true},   // im_item_2_09
    {85, true},   // im_item_2_10
    {59, true},   // im_miss_1
    {60, true},   // im_miss_2_3
    {61, true},   // im_miss_4_5
    {62, true},   // im_miss_6_7
    {63, true},   // im_miss_8_9
    {64, true},   // im_gate_1_up
    {65, true},   // im_gate_2_down
    {2, true},    // im_background_screen_top
}};

struct Face {
    // The form as it stands before any skin is loaded: 564 x 372, white,
    // white see-through, the body, glass, SET and raised buttons visible.
    Face();

    Element& image(int n) { return images[static_cast<std::size_t>(n - 1)]; }
    const Element& image(int n) const { return images[static_cast<std::size_t>(n - 1)]; }

    std::array<Element, 85> images;  // [N - 1] is ImageN
    Element backdrop;                // im_backdrop: always the whole client area
    Element logo;                    // im_backdrop_logo
    Element menu_background;         // btn_game_menu_background
    Element menu_top;                // btn_game_menu_top
    bool backdrop_stretch = false;

    QSize client{564, 372};
    QColor background{Qt::white};
    bool see_through = true;  // pixels of see_through_colour are not part of the window
    QColor see_through_colour{Qt::white};
};

}  // namespace tamarind::skin
