#pragma once

// Qt key events onto the rows of the key table. key() depends on layout and
// Shift (Shift+1 is Key_Exclam), so the digit row is recognised by its
// physical key from the native code; letters by the letter they type; keypad
// keys are not in the table. Without a native code, key() is read as a US
// layout.

#include <optional>

class QKeyEvent;

namespace tamarind::core {
class Device;
}

namespace tamarind::input {

class KeyBindings;

// What the native codes of a platform's key events mean.
enum class NativeKeyCodes {
    None,               // nothing usable: key() alone
    XkbKeycode,         // X11, Wayland: nativeScanCode() is the XKB keycode (evdev code + 8)
    WindowsVirtualKey,  // Windows: nativeVirtualKey() is the virtual-key code
};

// The meaning for the platform this program runs on (asks the running
// QGuiApplication on Linux; None before one exists).
NativeKeyCodes native_key_codes_of_platform();

// The key-table row (1..44) of the key the event is about, or none.
std::optional<int> key_index_for_event(const QKeyEvent& event, NativeKeyCodes codes);

struct KeyStroke {
    int index;  // key-table row
    bool down;  // press (or auto-repeated press) rather than release
};

// Presses (repeats included) and releases; nothing for auto-repeated
// releases, which X11 and Wayland send before every repeat, so that a held
// key releases once.
std::optional<KeyStroke> key_stroke_for_event(
    const QKeyEvent& event, NativeKeyCodes codes = native_key_codes_of_platform());

// Hands the event's stroke to the bindings; true when a button was operated.
bool dispatch_key_event(const KeyBindings& bindings, core::Device& device, const QKeyEvent& event,
                        NativeKeyCodes codes = native_key_codes_of_platform());

}  // namespace tamarind::input
