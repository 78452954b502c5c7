/*
 * Checks how Qt key events become rows of the key table, then strokes, then button presses on a
 * device. Each test builds its events from a small Key description and passes them to
 * key_index_for_event, key_stroke_for_event or dispatch_key_event, together with a NativeKeyCodes
 * value that tells how the native codes are to be read. The first test runs a table of layouts and
 * platforms, the second filters event types and repeats, and the last follows one held key through
 * bindings and device state.
 */
#include "input/qt_key_event.h"

#include <gtest/gtest.h>

#include <QInputDevice>
#include <QKeyEvent>

#include "core/device.h"
#include "fake_settings.h"
#include "input/key_bindings.h"
#include "tests/common/quiet_host.h"

namespace tamarind::input {
namespace {

using Codes = NativeKeyCodes;

// Events name their keyboard explicitly, so that none has to be registered
// by a platform plugin.
const QInputDevice& test_keyboard() {
    // Built on first use and kept until the program ends, because each event holds a pointer to
    // its device and not a copy.
    static const QInputDevice keyboard(QStringLiteral("test keyboard"), 1,
                                       QInputDevice::DeviceType::Keyboard);
    return keyboard;
}

// The parts of an event that vary between cases. Native codes left out stay 0, which is how the
// "no code" cases say that the platform gave none.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    quint32 scan_code = 0;
    quint32 virtual_key = 0;
};

// The text is left empty, so a row can only come from key(), the modifiers and the native codes.
QKeyEvent event(QEvent::Type type, const Key& k, bool auto_repeat = false) {
    return QKeyEvent(type, k.key, k.modifiers, k.scan_code, k.virtual_key, 0, QString(),
                     auto_repeat, 1, &test_keyboard());
}

// A row of std::nullopt means that the key must not map to the table at all.
struct MapCase {
    const char* what;
    Codes codes;
    Key key;
    std::optional<int> row;
};

// The expected rows run 1 for the digit 0, 2 to 10 for 1 to 9, 11 for A up to 36 for Z, 37 to 40
// for the arrows, then Alt, Ctrl, Shift and space at 41 to 44. With XKB codes a digit follows its
// keycode: 10 gives row 2 and 16 gives row 8, whatever character Shift or the layout makes of it.
// A Latin letter follows key() instead, so A typed with keycode 24 is still row 11, and the
// keycode helps only when key() is no Latin letter, as with Cyrillic EF on 38.
const MapCase kMapCases[] = {
    // X11 and Wayland: the digit row by its keycode, whatever key() says.
    {"Shift+1 (US)", Codes::XkbKeycode, {Qt::Key_Exclam, Qt::ShiftModifier, 10}, 2},
    {"1 (AZERTY)", Codes::XkbKeycode, {Qt::Key_Ampersand, Qt::NoModifier, 10}, 2},
    {"Shift+7 (German)", Codes::XkbKeycode, {Qt::Key_Slash, Qt::ShiftModifier, 16}, 8},
    {"0", Codes::XkbKeycode, {Qt::Key_0, Qt::NoModifier, 19}, 1},
    {"9", Codes::XkbKeycode, {Qt::Key_9, Qt::NoModifier, 18}, 10},
    {"keypad 1", Codes::XkbKeycode, {Qt::Key_1, Qt::KeypadModifier, 87}, std::nullopt},
    {"keypad 4 as arrow", Codes::XkbKeycode, {Qt::Key_Left, Qt::KeypadModifier, 83}, std::nullopt},
    {"Shift+A", Codes::XkbKeycode, {Qt::Key_A, Qt::ShiftModifier, 38}, 11},
    {"Ctrl+Z", Codes::XkbKeycode, {Qt::Key_Z, Qt::ControlModifier, 52}, 36},
    {"A on AZERTY types A", Codes::XkbKeycode, {Qt::Key_A, Qt::NoModifier, 24}, 11},
    {"Cyrillic EF on the A key", Codes::XkbKeycode, {0x0424, Qt::NoModifier, 38}, 11},
    {"Cyrillic BE on the comma key", Codes::XkbKeycode, {0x0411, Qt::NoModifier, 59}, std::nullopt},
    {"up", Codes::XkbKeycode, {Qt::Key_Up, Qt::NoModifier, 111}, 37},
    {"down", Codes::XkbKeycode, {Qt::Key_Down, Qt::NoModifier, 116}, 38},
    {"left", Codes::XkbKeycode, {Qt::Key_Left, Qt::NoModifier, 113}, 39},
    {"right", Codes::XkbKeycode, {Qt::Key_Right, Qt::NoModifier, 114}, 40},
    {"left Alt", Codes::XkbKeycode, {Qt::Key_Alt, Qt::AltModifier, 64}, 41},
    {"right Alt as AltGr", Codes::XkbKeycode, {Qt::Key_AltGr, Qt::NoModifier, 108}, 41},
    {"Shift+Alt gives Meta", Codes::XkbKeycode, {Qt::Key_Meta, Qt::ShiftModifier, 64}, 41},
    {"right Ctrl", Codes::XkbKeycode, {Qt::Key_Control, Qt::ControlModifier, 105}, 42},
    {"right Shift", Codes::XkbKeycode, {Qt::Key_Shift, Qt::ShiftModifier, 62}, 43},
    {"space", Codes::XkbKeycode, {Qt::Key_Space, Qt::NoModifier, 65}, 44},
    {"Super", Codes::XkbKeycode, {Qt::Key_Meta, Qt::NoModifier, 133}, std::nullopt},
    {"F1", Codes::XkbKeycode, {Qt::Key_F1, Qt::NoModifier, 67}, std::nullopt},
    {"Enter", Codes::XkbKeycode, {Qt::Key_Return, Qt::NoModifier, 36}, std::nullopt},
    // No native code: key() read as a US layout.
    {"Shift+1, no code", Codes::XkbKeycode, {Qt::Key_Exclam, Qt::ShiftModifier}, 2},
    {"Shift+0, no code", Codes::XkbKeycode, {Qt::Key_ParenRight, Qt::ShiftModifier}, 1},
    {"Shift+2, no code", Codes::None, {Qt::Key_At, Qt::ShiftModifier}, 3},
    {"5, no code", Codes::None, {Qt::Key_5}, 6},
    {"keypad 1, no code", Codes::None, {Qt::Key_1, Qt::KeypadModifier}, std::nullopt},
    {"Shift+A, no code", Codes::None, {Qt::Key_A, Qt::ShiftModifier}, 11},
    {"comma, no code", Codes::None, {Qt::Key_Comma}, std::nullopt},
    {"keycode ignored without meaning", Codes::None, {Qt::Key_Exclam, Qt::ShiftModifier, 16}, 2},
    // Windows: the virtual-key code is the table's code.
    {"Shift+1 (Windows)",
     Codes::WindowsVirtualKey,
     {Qt::Key_Exclam, Qt::ShiftModifier, 2, 0x31},
     2},
    {"1 (Windows AZERTY)",
     Codes::WindowsVirtualKey,
     {Qt::Key_Ampersand, Qt::NoModifier, 2, 0x31},
     2},
    {"Cyrillic EF (Windows)", Codes::WindowsVirtualKey, {0x0424, Qt::NoModifier, 30, 0x41}, 11},
    {"numpad 1 (Windows)",
     Codes::WindowsVirtualKey,
     {Qt::Key_1, Qt::KeypadModifier, 79, 0x61},
     std::nullopt},
    {"left Shift (Windows)",
     Codes::WindowsVirtualKey,
     {Qt::Key_Shift, Qt::ShiftModifier, 42, 0xA0},
     43},
    {"right Alt (Windows)", Codes::WindowsVirtualKey, {Qt::Key_Alt, Qt::AltModifier, 56, 0xA5}, 41},
    {"space (Windows)", Codes::WindowsVirtualKey, {Qt::Key_Space, Qt::NoModifier, 57, 0x20}, 44},
};

TEST(QtKeyEvent, MapsPressesOntoTableRows) {
    for (const MapCase& c : kMapCases) {
        // Names the failing case in the output, since all cases share the same two checks.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(key_index_for_event(event(QEvent::KeyPress, c.key), c.codes), c.row);
        // A release names the same key.
        EXPECT_EQ(key_index_for_event(event(QEvent::KeyRelease, c.key), c.codes), c.row);
    }
}

// A stroke is a table row plus a direction, or nothing when the event must not count.
TEST(QtKeyEvent, StrokesSkipRepeatedReleasesAndOtherEvents) {
    const Key one{Qt::Key_1, Qt::NoModifier, 10};
    // Turns the stroke into an optional pair, so that one comparison covers the row, the direction
    // and the absence of a stroke.
    const auto stroke = [](const QKeyEvent& e) {
        const auto s = key_stroke_for_event(e, Codes::XkbKeycode);
        return s ? std::optional<std::pair<int, bool>>({s->index, s->down}) : std::nullopt;
    };
    using S = std::optional<std::pair<int, bool>>;
    EXPECT_EQ(stroke(event(QEvent::KeyPress, one)), S({2, true}));
    // A repeated press still counts as a down stroke; only the repeated release is dropped, so the
    // key never seems to come up while it is held.
    EXPECT_EQ(stroke(event(QEvent::KeyPress, one, true)), S({2, true}));
    EXPECT_EQ(stroke(event(QEvent::KeyRelease, one, true)), std::nullopt);
    EXPECT_EQ(stroke(event(QEvent::KeyRelease, one)), S({2, false}));
    // Qt sends ShortcutOverride ahead of the key press for the same key, so accepting it would
    // count one press twice.
    EXPECT_EQ(stroke(event(QEvent::ShortcutOverride, one)), std::nullopt);
    // A key without a table row gives no stroke even for a plain press.
    EXPECT_EQ(stroke(event(QEvent::KeyPress, {Qt::Key_F2, Qt::NoModifier, 68})), std::nullopt);
}

using tamarind::testing::QuietHost;

// Holding '1': the platform sends release+press pairs marked as repeats,
// then one plain release when the key is let go.
TEST(QtKeyEvent, HeldKeyWithRepeatsIsOnePressAndOneRelease) {
    QuietHost host;
    core::Device device(host);
    testing::FakeSettings store;
    KeyBindings keys;
    keys.set_up(store);
    // key() is the exclamation mark here, so the button is reached only if keycode 10 is what
    // decides.
    const Key shift_one{Qt::Key_Exclam, Qt::ShiftModifier, 10};
    // Reads the device again on each call, so every check sees the state after the latest event.
    const auto held = [&] { return device.state().Inp_Game_A_Held; };

    EXPECT_TRUE(
        dispatch_key_event(keys, device, event(QEvent::KeyPress, shift_one), Codes::XkbKeycode));
    EXPECT_TRUE(held());
    // Taken after the first press, so that a repeat acting as a new press would show as a changed
    // mode.
    const int mode = device.state().Gam_Mode;
    for (int i = 0; i < 3; ++i) {
        // The repeated release is reported as not handled and leaves the button down, while the
        // repeated press is reported as handled.
        EXPECT_FALSE(dispatch_key_event(keys, device, event(QEvent::KeyRelease, shift_one, true),
                                        Codes::XkbKeycode));
        EXPECT_TRUE(held());
        EXPECT_TRUE(dispatch_key_event(keys, device, event(QEvent::KeyPress, shift_one, true),
                                       Codes::XkbKeycode));
    }
    EXPECT_EQ(device.state().Gam_Mode, mode);
    EXPECT_TRUE(
        dispatch_key_event(keys, device, event(QEvent::KeyRelease, shift_one), Codes::XkbKeycode));
    EXPECT_FALSE(held());

    // Keypad 1 and an unbound key reach no button.
    const Key keypad_one{Qt::Key_1, Qt::KeypadModifier, 87};
    EXPECT_FALSE(
        dispatch_key_event(keys, device, event(QEvent::KeyPress, keypad_one), Codes::XkbKeycode));
    EXPECT_FALSE(held());
    // Q is a letter, unlike keypad 1, which has no table row; it fails because no button is bound
    // to it.
    EXPECT_FALSE(dispatch_key_event(keys, device, event(QEvent::KeyPress, {Qt::Key_Q, {}, 24}),
                                    Codes::XkbKeycode));
}

}  // namespace
}  // namespace tamarind::input
