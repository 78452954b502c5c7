#pragma once

// Which element of the face takes a pointer press, and what it does: the
// five raised buttons press their device button, SET, the body and the
// screen glass drag the window, everything else takes nothing.

#include <QPoint>

#include <optional>

#include "core/device.h"
#include "skin/face.h"

namespace tamarind::window {

enum class PointerRole { None, Button, Drag };

struct ElementRole {
    int skin_number;
    PointerRole role;
    std::optional<core::Button> button;
    Qt::CursorShape cursor;
    int hint;  // index into KeyBindings::button_hints(), or -1
};

// The role of element N (None for elements that take no pointer input).
ElementRole role_of(int n);

// The topmost shown element whose rectangle holds `point`, whatever the
// pixel's colour; 0 when there is none.
int element_at(QPoint point, const skin::Face& face, const core::Display& display);

}  // namespace tamarind::window
