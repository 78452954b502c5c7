/*
 * Empties the record of held buttons into a list for the caller.
 */
#include "window/held_buttons.h"

namespace tamarind::window {

std::vector<core::Button> HeldButtons::release_all() {
    std::vector<core::Button> held;
    for (core::Button b : {core::Button::GameA, core::Button::GameB, core::Button::Time,
                           core::Button::Left, core::Button::Right}) {
        if (std::exchange(m_keys[slot(b)], false)) held.push_back(b);
    }
    // A button held by both a key and the pointer is listed twice.
    if (const auto b = pointer_release()) held.push_back(*b);
    return held;
}

}  // namespace tamarind::window
