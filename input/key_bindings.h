#pragma once

// The five key bindings (1..5: GAME A, GAME B, TIME, LEFT, RIGHT, stored as
// "Key1".."Key5"), the button hints that name their keys, and the dispatch
// of key codes (the table codes of key_table.h) to the device buttons.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/device.h"
#include "input/integer_settings.h"
#include "input/key_table.h"

namespace tamarind::input {

inline constexpr int kBindingCount = 5;

struct KeyBinding {
    std::int32_t Index = 0;  // key-table row, 1..44 when valid; what the store keeps
    std::uint16_t Code = 0;  // key code of that row, derived by AssignWord
};

// [1..5]; [0] is unused.
using KeyBindingTable = std::array<KeyBinding, kBindingCount + 1>;

struct BindingDefault {
    std::string_view value_name;  // settings value
    std::int32_t index;           // key-table row used when the store has none
    core::Button button;
};

inline constexpr std::array<BindingDefault, kBindingCount> kBindingDefaults{{
    {"Key1", 2, core::Button::GameA},
    {"Key2", 3, core::Button::GameB},
    {"Key3", 4, core::Button::Time},
    {"Key4", 39, core::Button::Left},
    {"Key5", 40, core::Button::Right},
}};

struct ButtonHint {
    std::string_view picture;  // element name: "btn_game_a_top", ...
    std::string text;
};

inline constexpr int kHintCount = 6;

class KeyBindings {
public:
    // Builds `Key_Names`; every binding stays {0, 0} until set_up().
    KeyBindings();

    // The start-up sequence: reads "Key1".."Key5" with their defaults, in
    // that order, then writes the five indices back in one write, in that
    // order, and derives each binding's code. A stored index outside 1..44
    // falls back to the button's default key, and that default is what is
    // written back.
    void set_up(IntegerSettings& settings);

    // Sets Key_Bindings[n].Code to the code of row binding.Index. An index
    // outside 1..44, or n outside 1..5, changes nothing.
    void AssignWord(int n, const KeyBinding& binding);

    // The key dialog's acceptance of one binding: index, store, code.
    void store_binding(int n, std::int32_t index, IntegerSettings& settings);

    const KeyBindingTable& Key_Bindings() const { return m_bindings; }
    const KeyNameTable& Key_Names() const { return m_names; }

    std::string_view key_name(std::int32_t index) const;  // empty outside 1..44

    // The six hints in the order GAME A, GAME B, TIME, SET, LEFT, RIGHT.
    std::array<ButtonHint, kHintCount> button_hints() const;

    // The button a key code operates: the first binding in order 1..5 whose
    // Code equals it, so of two bindings on one key only the earlier works.
    // Code 0 is no key and operates nothing.
    std::optional<core::Button> button_for_code(std::uint16_t code) const;

    // The bound button's down or up event; false when the code operates none.
    bool dispatch_key_down(core::Device& device, std::uint16_t code) const;
    bool dispatch_key_up(core::Device& device, std::uint16_t code) const;

private:
    KeyNameTable m_names;
    KeyBindingTable m_bindings{};
};

}  // namespace tamarind::input
