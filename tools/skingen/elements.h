#pragma once

// The main window's 85 configurable picture elements and the order in
// which the window stacks them, bottom first. The generator and the preview both walk these.

#include "skin/face.h"
#include "skin/skin_elements.h"

namespace tamarind::skingen {

// Image1..Image85, as the skin reader numbers them.
inline constexpr const auto& kElementNames = skin::kSkinElementNames;

// Bottom to top, with each element's drawing flag: the window's own table.
using skin::kStackOrder;
using skin::StackEntry;

}  // namespace tamarind::skingen
