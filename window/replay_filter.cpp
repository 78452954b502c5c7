/*
 * Sorts events by type: key, button, wheel and context menu input is dropped except a press of
 * Esc, while other types, such as painting and timers, pass.
 */
#include "window/replay_filter.h"

#include <QKeyEvent>

namespace tamarind::window {

bool ignored_while_replaying(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
            return static_cast<const QKeyEvent&>(event).key() != Qt::Key_Escape;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace tamarind::window
