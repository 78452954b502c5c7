#pragma once

// The device buttons held down by a key or by the pointer. A button still
// down when the window loses the keyboard would never see its release: the
// window lets go of them all then, so no pressed picture stays behind.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/device.h"

namespace tamarind::window {

class HeldButtons {
public:
    void key(core::Button button, bool down) { m_keys[slot(button)] = down; }
    void pointer_press(core::Button button) { m_pointer = button; }
    bool pointer_holds() const { return m_pointer.has_value(); }
    // The button the pointer held, no longer held.
    std::optional<core::Button> pointer_release() { return std::exchange(m_pointer, {}); }
    // Every button held, those of the keys first, none held afterwards.
    std::vector<core::Button> release_all();

private:
    static std::size_t slot(core::Button b) { return static_cast<std::size_t>(b); }

    std::array<bool, 5> m_keys{};  // by Button
    std::optional<core::Button> m_pointer;
};

}  // namespace tamarind::window
