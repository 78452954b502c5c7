#pragma once

// The program's own keys: function keys that no key binding can take and
// no menu entry shows. The window hands each press to what the shell
// supplies; a key without a picture of its own says what it did with a
// notice over the face. A new own key is a member here and a row in
// own_keys.cpp.

#include <QKeyEvent>

#include <functional>
#include <span>

namespace tamarind::window {

struct OwnKeys {
    std::function<void(int)> zoom;      // F5 gives -1, F6 +1
    std::function<void()> mute;         // F7
    std::function<void()> screenshot;   // F8
    std::function<void()> element_map;  // F9
};

// The keys above, in the order of their rows.
std::span<const Qt::Key> own_key_codes();

// Takes an unmodified press of an own key and runs its action once (a held
// key does not repeat it); false for every other event.
bool take_own_key(const OwnKeys& keys, QKeyEvent& event);

}  // namespace tamarind::window
