/*
 * Turns key codes into device buttons through numbered bindings. Each binding holds an Index, the
 * key table row that the settings keep, and a Code, copied from that row and compared with
 * incoming keys. set_up loads all bindings and store_binding changes one; both go through
 * AssignWord to bring Code in line with Index, and the dispatch methods look at Code alone.
 */
#include "input/key_bindings.h"

namespace tamarind::input {

namespace {

constexpr bool is_binding_number(int n) {
    return n >= 1 && n <= kBindingCount;
}

// Bindings count from 1 and the table from 0, so binding 1 is row 0. Nothing is checked here: n
// must already be in range.
const BindingDefault& default_of(int n) {
    return kBindingDefaults[static_cast<std::size_t>(n - 1)];
}

}  // namespace

KeyBindings::KeyBindings() : m_names(build_Key_Names()) {}

void KeyBindings::set_up(IntegerSettings& settings) {
    for (int n = 1; n <= kBindingCount; ++n) {
        const BindingDefault& def = default_of(n);
        m_bindings[n].Index = settings.read_integer(def.value_name, def.index);
    }
    std::array<NamedInteger, kBindingCount> written{};
    for (int n = 1; n <= kBindingCount; ++n) {
        // A row the table does not have would leave the button without a key,
        // without a name in its hint and without a selection in the dialog.
        if (!is_key_index(m_bindings[n].Index)) m_bindings[n].Index = default_of(n).index;
        // Every index is written back, changed or not, so a missing or replaced value is stored as
        // its default.
        written[static_cast<std::size_t>(n - 1)] = {default_of(n).value_name, m_bindings[n].Index};
        AssignWord(n, m_bindings[n]);
    }
    // All five in one write: on disk that is one flush instead of five.
    settings.write_integers(written);
}

void KeyBindings::AssignWord(int n, const KeyBinding& binding) {
    if (!is_binding_number(n)) return;
    // Code changes only when the index has a row in the key table.
    if (const KeyRow* row = key_row(binding.Index)) m_bindings[n].Code = row->code;
}

void KeyBindings::store_binding(int n, std::int32_t index, IntegerSettings& settings) {
    if (!is_binding_number(n)) return;
    m_bindings[n].Index = index;
    settings.write_integer(default_of(n).value_name, index);
    AssignWord(n, m_bindings[n]);
}

std::string_view KeyBindings::key_name(std::int32_t index) const {
    // An index outside the table gives an empty name instead of reading past the names.
    return is_key_index(index) ? std::string_view(m_names[index]) : std::string_view();
}

std::array<ButtonHint, kHintCount> KeyBindings::button_hints() const {
    const auto press = [this](int n) {
        return "click or press " + std::string(key_name(m_bindings[n].Index));
    };
    return {{
        {"btn_game_a_top", press(1) + " " + "to start game A (hold to view highscore)"},
        {"btn_game_b_top", press(2) + " " + "to start game B (hold to view highscore)"},
        {"btn_time_top", press(3) + " " + "to switch mode"},
        {"btn_set_top", "button disabled"},
        {"btn_left_top", press(4)},
        {"btn_right_top", press(5)},
    }};
}

std::optional<core::Button> KeyBindings::button_for_code(std::uint16_t code) const {
    // Code 0 never matches, not even a binding whose own Code is 0.
    if (code == 0) return std::nullopt;
    for (int n = 1; n <= kBindingCount; ++n) {
        // The lowest number wins when bindings share a key: if 2 and 4 have the same Code, only
        // the button of 2 is found.
        if (m_bindings[n].Code == code) return default_of(n).button;
    }
    return std::nullopt;
}

bool KeyBindings::dispatch_key_down(core::Device& device, std::uint16_t code) const {
    const auto button = button_for_code(code);
    if (button) device.button_down(*button);
    // Tells the caller whether the key belonged to a binding; an unbound key leaves the device
    // untouched.
    return button.has_value();
}

bool KeyBindings::dispatch_key_up(core::Device& device, std::uint16_t code) const {
    const auto button = button_for_code(code);
    if (button) device.button_up(*button);
    return button.has_value();
}

}  // namespace tamarind::input
