#include "window/pointer_routing.h"

#include <array>

#include "window/face_painter.h"

namespace tamarind::window {

namespace {

// Hint indices follow KeyBindings::button_hints(): GAME A, GAME B, TIME,
// SET, LEFT, RIGHT.
constexpr std::array<ElementRole, 8> kRoles{{
    {4, PointerRole::Button, core::Button::GameA, Qt::PointingHandCursor, 0},   // btn_game_a_top
    {6, PointerRole::Button, core::Button::GameB, Qt::PointingHandCursor, 1},   // btn_game_b_top
    {8, PointerRole::Button, core::Button::Time, Qt::PointingHandCursor, 2},    // btn_time_top
    {11, PointerRole::Button, core::Button::Left, Qt::PointingHandCursor, 4},   // btn_left_top
    {13, PointerRole::Button, core::Button::Right, Qt::PointingHandCursor, 5},  // btn_right_top
    {9, PointerRole::Drag, std::nullopt, Qt::WhatsThisCursor, 3},               // btn_set_top
    {1, PointerRole::Drag, std::nullopt, Qt::ArrowCursor, -1},                  // im_background
    {2, PointerRole::Drag, std::nullopt, Qt::ArrowCursor, -1},  // im_background_screen_top
}};

}  // namespace

ElementRole role_of(int n) {
    for (const ElementRole& r : kRoles) {
        if (r.skin_number == n) return r;
    }
    return {n, PointerRole::None, std::nullopt, Qt::ArrowCursor, -1};
}

int element_at(QPoint point, const skin::Face& face, const core::Display& display) {
    // The game menu button pair lies above every skin element; the window
    // hands presses there to the game menu.
    for (const skin::Element* e : {&face.menu_top, &face.menu_background}) {
        if (e->visible && e->rect.contains(point)) return 0;
    }
    for (auto it = skin::kStackOrder.rbegin(); it != skin::kStackOrder.rend(); ++it) {
        const int n = it->skin_number;
        if (face.image(n).rect.contains(point) && FacePainter::shown(n, face, display)) return n;
    }
    return 0;
}

}  // namespace tamarind::window
