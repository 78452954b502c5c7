#pragma once

// Where things sit on the 564 x 372 device face. Screen-relative figures
// (the game field, the indicator panel) are in lcd_art.cpp; this header
// holds what the body, the buttons and the pictures of the screen share.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <string_view>

namespace tamarind::skingen {

inline constexpr QSize kFaceSize{564, 372};
// The liquid-crystal area; every segment lies inside it.
inline constexpr QRect kScreen{132, 50, 300, 220};
inline constexpr QRect kFaceplate{110, 28, 344, 266};

// The see-through colour, as 0x00BBGGRR in Config.ini and as RGB here.
inline constexpr QRgb kKeyColour = 0xffff00ff;
inline constexpr std::string_view kKeyColourText = "$00FF00FF";

// Fullscreen surround: the colour the backdrop's edges fade into.
inline constexpr QRgb kBackdropEdge = 0xff22160e;
inline constexpr std::string_view kBackdropEdgeText = "$000E1622";
inline constexpr QSize kBackdropSize{1920, 1080};
inline constexpr QSize kLogoSize{200, 100};
inline constexpr int kLogoPosition = 1;  // top right

enum class ButtonShape { Round, Pill };

struct ButtonSpot {
    std::string_view name;   // the device button: game_a, game_b, time, set, left, right
    std::string_view label;  // printed beside it
    ButtonShape shape;
    QRect rect;                // the _top and _down rectangle (the well)
    bool has_pressed_picture;  // SET has none
};

// The well of each button is its clickable rectangle; the cap sits inside it.
inline constexpr std::array<ButtonSpot, 6> kButtons{{
    {"game_a", "GAME A", ButtonShape::Pill, {458, 68, 44, 22}, true},
    {"game_b", "GAME B", ButtonShape::Pill, {508, 68, 44, 22}, true},
    {"time", "TIME", ButtonShape::Pill, {458, 114, 44, 22}, true},
    {"set", "SET", ButtonShape::Pill, {508, 114, 44, 22}, false},
    {"left", "LEFT", ButtonShape::Round, {20, 194, 76, 76}, true},
    {"right", "RIGHT", ButtonShape::Round, {468, 194, 76, 76}, true},
}};

}  // namespace tamarind::skingen
