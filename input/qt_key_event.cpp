#include "input/qt_key_event.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <string_view>
#include <utility>

#include "input/key_bindings.h"
#include "input/key_table.h"

namespace tamarind::input {

namespace {

constexpr int kRowDigit0 = 1;
constexpr int kRowLetterA = 11;

constexpr std::array<std::pair<int, int>, 9> kNamedKeyRows{{
    {Qt::Key_Up, 37},
    {Qt::Key_Down, 38},
    {Qt::Key_Left, 39},
    {Qt::Key_Right, 40},
    // The right Alt key is still an Alt key where the layout makes it AltGr.
    {Qt::Key_Alt, 41},
    {Qt::Key_AltGr, 41},
    // Qt reports the Command key of macOS as Key_Control.
    {Qt::Key_Control, 42},
    {Qt::Key_Shift, 43},
    {Qt::Key_Space, 44},
}};

// Shift+0 .. Shift+9 of a US layout, for events without a native code.
constexpr std::string_view kUsShiftedDigits = ")!@#$%^&*(";

[[maybe_unused]] bool is_arrow(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

std::optional<int> row_for_qt_key(int key, bool with_digits) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return kRowLetterA + (key - Qt::Key_A);
    for (const auto& [qt_key, row] : kNamedKeyRows) {
        if (key == qt_key) return row;
    }
    if (!with_digits) return std::nullopt;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return kRowDigit0 + (key - Qt::Key_0);
    if (key > 0 && key < 0x80) {
        if (const auto pos = kUsShiftedDigits.find(static_cast<char>(key));
            pos != std::string_view::npos) {
            return kRowDigit0 + static_cast<int>(pos);
        }
    }
    return std::nullopt;
}

// XKB keycodes follow the physical keys (evdev code + 8), not the layout.
std::optional<int> xkb_digit_row(quint32 keycode) {
    if (keycode >= 10 && keycode <= 18) return kRowDigit0 + 1 + static_cast<int>(keycode - 10);
    if (keycode == 19) return kRowDigit0;
    return std::nullopt;
}

// The US layout's letter on that key, for layouts whose letters are not Latin.
std::optional<int> xkb_us_letter_row(quint32 keycode) {
    constexpr std::array<std::pair<quint32, std::string_view>, 3> rows{{
        {24, "QWERTYUIOP"},
        {38, "ASDFGHJKL"},
        {52, "ZXCVBNM"},
    }};
    for (const auto& [first, letters] : rows) {
        if (keycode >= first && keycode < first + letters.size()) {
            return kRowLetterA + (letters[keycode - first] - 'A');
        }
    }
    return std::nullopt;
}

// Alt, Ctrl and Shift by their keys, for the events whose key() is not the
// modifier itself: Shift+Alt is Meta on common X layouts, so without this an
// Alt released while Shift is down would never reach the device.
std::optional<int> xkb_modifier_row(quint32 keycode) {
    switch (keycode) {
        case 64:
        case 108:
            return 41;
        case 37:
        case 105:
            return 42;
        case 50:
        case 62:
            return 43;
        default:
            return std::nullopt;
    }
}

bool is_non_latin_letter(int key) {
    return key >= 0x100 && key < Qt::Key_Escape && QChar::isLetter(static_cast<char32_t>(key));
}

std::optional<int> row_for_xkb_event(const QKeyEvent& event) {
    const quint32 keycode = event.nativeScanCode();
    if (const auto row = xkb_digit_row(keycode)) return row;
    if (const auto row = row_for_qt_key(event.key(), false)) return row;
    if (is_non_latin_letter(event.key())) return xkb_us_letter_row(keycode);
    return xkb_modifier_row(keycode);
}

std::optional<int> row_for_windows_event(const QKeyEvent& event) {
    quint32 vk = event.nativeVirtualKey();
    // The left and right modifier codes, in case they are what arrives.
    if (vk >= 0xA0 && vk <= 0xA5) vk = std::array<quint32, 3>{16, 17, 18}[(vk - 0xA0) / 2];
    if (vk <= 0xFFFF) {
        if (const auto row = key_index_for_code(static_cast<std::uint16_t>(vk))) return row;
    }
    return row_for_qt_key(event.key(), false);
}

}  // namespace

NativeKeyCodes native_key_codes_of_platform() {
#if defined(Q_OS_WIN)
    return NativeKeyCodes::WindowsVirtualKey;
#elif defined(Q_OS_MACOS)
    return NativeKeyCodes::None;
#else
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        return NativeKeyCodes::XkbKeycode;
    }
    return NativeKeyCodes::None;
#endif
}

std::optional<int> key_index_for_event(const QKeyEvent& event, NativeKeyCodes codes) {
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
#if defined(Q_OS_MACOS)
        // macOS marks the arrow keys as keypad keys.
        if (!is_arrow(event.key())) return std::nullopt;
#else
        return std::nullopt;
#endif
    }
    switch (codes) {
        case NativeKeyCodes::XkbKeycode:
            if (event.nativeScanCode() != 0) return row_for_xkb_event(event);
            break;
        case NativeKeyCodes::WindowsVirtualKey:
            if (event.nativeVirtualKey() != 0) return row_for_windows_event(event);
            break;
        case NativeKeyCodes::None:
            break;
    }
    return row_for_qt_key(event.key(), true);
}

std::optional<KeyStroke> key_stroke_for_event(const QKeyEvent& event, NativeKeyCodes codes) {
    const bool down = event.type() == QEvent::KeyPress;
    if (!down && event.type() != QEvent::KeyRelease) return std::nullopt;
    if (!down && event.isAutoRepeat()) return std::nullopt;
    const auto index = key_index_for_event(event, codes);
    if (!index) return std::nullopt;
    return KeyStroke{*index, down};
}

bool dispatch_key_event(const KeyBindings& bindings, core::Device& device, const QKeyEvent& event,
                        NativeKeyCodes codes) {
    const auto stroke = key_stroke_for_event(event, codes);
    if (!stroke) return false;
    const std::uint16_t code = key_row(stroke->index)->code;
    return stroke->down ? bindings.dispatch_key_down(device, code)
                        : bindings.dispatch_key_up(device, code);
}

}  // namespace tamarind::input
