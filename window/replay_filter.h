#pragma once

// While a replay plays, the recording alone presses the buttons: the
// keyboard and the pointer do nothing but Esc, the key of Exit.

#include <QEvent>

namespace tamarind::window {

// Whether the window drops `event` during a replay.
bool ignored_while_replaying(const QEvent& event);

}  // namespace tamarind::window
