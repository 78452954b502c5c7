// The main window's input: the keys, the pointer and the menus, and the one
// way a button event reaches the device. Layout and painting are in
// main_window.cpp.

#include "window/main_window.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

#include "input/key_table.h"
#include "input/qt_key_event.h"
#include "window/context_menu.h"
#include "window/device_clock.h"
#include "window/device_listener.h"
#include "window/pointer_routing.h"
#include "window/replay_filter.h"

namespace tamarind::window {

// --- keyboard ----------------------------------------------------------

void MainWindow::press_button(core::Button button, bool down) {
    // The clock catches up before the listener and the device hear of the event, so that the
    // button acts on a device already brought up to date.
    m_clock->catch_up();
    if (m_listener) m_listener->before_button(button, down);
    if (down) {
        m_device.button_down(button);
    } else {
        m_device.button_up(button);
    }
    // The listener is told before device_changed() takes the display's changes, repaints them and
    // re-aims the clock.
    if (m_listener) m_listener->after_step();
    device_changed();
}

// The window and its clock share one listener, which neither owns: it has to outlive both uses or
// be replaced with null first.
void MainWindow::set_device_listener(DeviceListener* listener) {
    m_listener = listener;
    m_clock->set_listener(listener);
}

void MainWindow::key_event(QKeyEvent* event) {
    // Only the key code counts; the event is not taken, as the original
    // window lets key presses through.
    event->ignore();
    const auto stroke = input::key_stroke_for_event(*event);
    if (!stroke) return;
    const input::KeyRow* row = input::key_row(stroke->index);
    // A key outside the table and a key bound to no button both end as an empty button and are
    // dropped below.
    const auto button = row ? m_keys.button_for_code(row->code) : std::nullopt;
    if (!button) return;
    // Recorded for the release as well as the press: a slot left set would make release_held()
    // send a second release later.
    m_held.key(*button, stroke->down);
    press_button(*button, stroke->down);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The order decides who gets a key: the program's own keys, then the menu shortcuts, and only
    // what both leave reaches the device.
    if (take_own_key(m_own_keys, *event) || take_shortcut(event)) return;
    key_event(event);
}

// The menu's shortcut keys come before the key bindings and never reach
// them. A held key does not repeat its command.
bool MainWindow::take_shortcut(QKeyEvent* event) {
    // The modifiers must be exactly none, so a keypad key, which Qt marks with KeypadModifier, is
    // no shortcut either.
    if (!m_commands || event->modifiers() != Qt::NoModifier) return false;
    const CommandEntry* entry = m_commands->for_shortcut(event->key());
    if (!entry) return false;
    event->accept();
    if (event->isAutoRepeat()) return true;
    // Copied out because entry points into the table, and menu_popup() runs a callback before the
    // command is used.
    const Command id = entry->id;
    menu_popup();
    m_commands->run(id);
    return true;
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    key_event(event);
}

void MainWindow::release_held() {
    // This has to come before release_all(), which empties the pointer's hold. A capture without a
    // held button, such as a drag, is left alone.
    if (m_held.pointer_holds()) m_captured = 0;
    // The record is already empty when the first release is sent, so a second call, as when focus
    // loss and deactivation both arrive, sends nothing.
    for (core::Button b : m_held.release_all()) press_button(b, false);
}

void MainWindow::focusOutEvent(QFocusEvent* event) {
    release_held();
    QWidget::focusOutEvent(event);
}

// --- pointer -----------------------------------------------------------

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = face_point(event->position());
    // A press the game menu takes stops here, so neither the captured element nor the held button
    // changes.
    if (m_game_menu.press(point, game_menu_shown())) return;
    m_captured = element_at(point, m_face, m_device.display());
    const ElementRole role = role_of(m_captured);
    if (role.role == PointerRole::Button) {
        m_held.pointer_press(*role.button);
        press_button(*role.button, true);
    } else if (role.role == PointerRole::Drag && windowed()) {
        if (m_wayland) {
            if (QWindow* w = windowHandle()) w->startSystemMove();
        } else {
            // The distance from the element's corner to the pointer, in window pixels. A press at
            // (50, 20) on an element with its corner at (40, 10) gives (10, 10).
            m_drag = event->position().toPoint() - element_corner(m_captured);
        }
    }
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        open_context_menu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = face_point(event->position());
    // The menu sees the release of a press it took even when the pointer has since left the panel.
    if (m_game_menu.holds_pointer()) {
        game_menu_release(point);
        update_cursor(point);
        return;
    }
    m_captured = 0;
    // The release goes to the button that was pressed, wherever the pointer is now; if
    // release_held() came first, there is none left to send.
    if (const auto b = m_held.pointer_release()) press_button(*b, false);
    update_cursor(point);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = face_point(event->position());
    game_menu_hover(point);
    if (!(event->buttons() & Qt::LeftButton)) {
        update_cursor(point);
        return;
    }
    if (role_of(m_captured).role != PointerRole::Drag || !windowed() || m_wayland) return;
    // The grabbed point of the element comes back under the pointer.
    const QPoint grabbed = event->position().toPoint() - element_corner(m_captured);
    // With m_drag (10, 10) and the corner at (40, 10), a pointer at (57, 23) gives grabbed (17,
    // 13): the window moves by (7, 3), which puts the pointer at (50, 20) in it again.
    move(x() + grabbed.x() - m_drag.x(), y() + grabbed.y() - m_drag.y());
}

void MainWindow::leaveEvent(QEvent* event) {
    // A point outside every row, so the highlight goes when the pointer leaves the window.
    game_menu_hover(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}

void MainWindow::update_cursor(QPoint point) {
    const Qt::CursorShape shape =
        m_game_menu.covers(point, game_menu_shown())
            ? m_game_menu.cursor_at(point)
            : role_of(element_at(point, m_face, m_device.display())).cursor;
    if (cursor().shape() != shape) setCursor(shape);
}

// --- menus -------------------------------------------------------------

void MainWindow::menu_popup() {
    if (m_menu_popup) m_menu_popup();
    if (m_fullscreen && m_game_menu.is_open()) set_game_menu_open(false);
}

void MainWindow::open_context_menu(QPoint global) {
    if (!m_commands) return;
    menu_popup();
    // Built afresh at each opening, so it shows the check marks just set.
    if (m_context_menu) m_context_menu->deleteLater();
    // The window is the parent and owns the menu once release() gives up the pointer. popup()
    // returns at once, so the menu has to outlive this call.
    m_context_menu = build_context_menu(*m_commands, this).release();
    m_context_menu->popup(global);
}

void MainWindow::set_game_menu_open(bool open) {
    // The order matters: display() builds or removes the rows by the flag, and background_size()
    // goes by the rows, 256 x 448 with them and 36 x 32 without.
    m_game_menu.set_open_flag(open);
    m_game_menu.display(m_commands);
    m_face.menu_background.rect.setSize(m_game_menu.background_size());
    // The open size is repainted on closing too; the closed button's 36 x 32 would leave the old
    // panel on view.
    update_face(QRect(QPoint(0, 0), GameMenu::kOpenSize));
}

// A row's command runs only when the release is inside the row; the panel
// closes either way, after the command.
void MainWindow::game_menu_release(QPoint point) {
    const GameMenu::Release release = m_game_menu.release(point);
    switch (release.kind) {
        case GameMenu::Release::Kind::Nothing:
            break;
        case GameMenu::Release::Kind::Toggle:
            set_game_menu_open(!m_game_menu.is_open());
            break;
        case GameMenu::Release::Kind::CloseAfterRow:
            if (release.run && m_commands) m_commands->run(*release.run);
            set_game_menu_open(false);
            break;
    }
}

void MainWindow::game_menu_hover(QPoint point) {
    if (m_game_menu.hover(point)) update_face(QRect(QPoint(0, 0), GameMenu::kOpenSize));
}

bool MainWindow::event(QEvent* event) {
    // Returning here keeps the event from QWidget::event(), which would hand it to the key and
    // pointer handlers above.
    if (m_replaying && ignored_while_replaying(*event)) return true;
    switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            if (m_element_map_shown) {
                // The lookup is in face pixels, while the tip's rectangle goes back to window
                // pixels: Qt hides the tip once the pointer leaves it.
                const ElementMap::Hint hint =
                    m_element_map.hint_at(face_point(help->pos()), m_face);
                if (hint.text.isEmpty()) {
                    QToolTip::hideText();
                } else {
                    QToolTip::showText(help->globalPos(), hint.text, this,
                                       face_to_window(hint.rect, m_scale));
                }
                return true;
            }
            const int n = element_at(face_point(help->pos()), m_face, m_device.display());
            m_hints.show(n, help->globalPos(), this, face_to_window(m_face.image(n).rect, m_scale));
            return true;
        }
        case QEvent::WindowDeactivate:
            release_held();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

}  // namespace tamarind::window
