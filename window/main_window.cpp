#include "window/main_window.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "input/key_table.h"
#include "input/qt_key_event.h"
#include "resources/game_menu_picture.h"
#include "skin/skin_elements.h"
#include "window/context_menu.h"
#include "window/device_clock.h"
#include "window/face_shape.h"
#include "window/notice.h"
#include "window/pointer_routing.h"

namespace tamarind::window {

namespace {

constexpr int kFirstDigitPosition = skin_number_of(core::Segment::im_panel_digit_pos_1);
constexpr int kOutlineWidth = 4;  // of a face that draws nothing

std::size_t slot(core::Button b) {
    return static_cast<std::size_t>(b);
}

}  // namespace

MainWindow::MainWindow(core::Device& device, const input::KeyBindings& keys, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_device(device),
      m_keys(keys),
      m_wayland(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))),
      m_clock(std::make_unique<DeviceClock>(device, [this] { device_changed(); })) {
    setAttribute(Qt::WA_OpaquePaintEvent, !m_wayland);
    if (m_wayland) setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(m_face.client);
    m_game_menu_picture = std::async(std::launch::async, [] {
        return resources::game_menu_picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
    update_hints();
}

MainWindow::~MainWindow() = default;

skin::LayoutOutcome MainWindow::lay_out(const std::filesystem::path& config_file, QSize screen) {
    if (screen.isEmpty()) {
        if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
    }
    skin::LayoutRequest request{config_file, screen, m_fullscreen};
    request.keep_backdrop = !m_hold_backdrop || isVisible();
    const skin::LayoutOutcome outcome = skin::Gfx_Init_Game(m_face, request);
    m_backdrop_to_decode = outcome.backdrop_to_decode;
    if (m_face.menu_background.visible) take_game_menu_picture();
    for (int n : outcome.pictures_given) {
        const int position = n - kFirstDigitPosition + 1;
        if (position >= 1 && position <= 4) m_device.display().set_digit_skin_picture(position);
    }
    setFixedSize(m_face.client);
    m_painter.prepare(m_face);
    update_shape();
    update();
    return outcome;
}

void MainWindow::setVisible(bool visible) {
    if (visible && m_backdrop_to_decode) {
        skin::decode_backdrop(m_face, *m_backdrop_to_decode);
        m_backdrop_to_decode.reset();
        m_painter.prepare(m_face);
    }
    QWidget::setVisible(visible);
}

void MainWindow::take_game_menu_picture() {
    if (!m_game_menu_picture.valid()) return;
    m_face.menu_background.picture =
        skin::Picture{m_game_menu_picture.get(), skin::PictureKind::Png};
}

void MainWindow::centre_on_screen() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect g = primary->geometry();
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
}

void MainWindow::update_hints() {
    const auto hints = m_keys.button_hints();
    for (std::size_t i = 0; i < hints.size(); ++i) {
        m_hints[i] = QString::fromStdString(hints[i].text);
    }
}

const QString& MainWindow::hint_of(int skin_number) const {
    static const QString none;
    const int hint = role_of(skin_number).hint;
    return hint >= 0 ? m_hints[static_cast<std::size_t>(hint)] : none;
}

void MainWindow::device_changed() {
    bool reshape = false;
    QRegion dirty;
    core::for_each_segment(m_device.display().take_changes(), [&](core::Segment s) {
        const int n = skin_number_of(s);
        dirty += m_face.image(n).rect;
        reshape |= m_shape_sensitive.test(static_cast<std::size_t>(n));
    });
    // A mode change touches dozens of segments; one rectangle around them
    // paints faster than a region of dozens.
    if (dirty.rectCount() > 8) {
        update(dirty.boundingRect());
    } else if (!dirty.isEmpty()) {
        update(dirty);
    }
    if (reshape) update_shape();
    m_clock->reschedule();
}

void MainWindow::update_shape() {
    m_shape_sensitive.reset();
    m_outline_only = false;
    if (!windowed() || !m_face.see_through) {
        m_shape = QRegion(QRect(QPoint(0, 0), m_face.client));
        clearMask();
        return;
    }
    QImage canvas(m_face.client, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    const QRect all(QPoint(0, 0), m_face.client);

    // Elements that can stick out of the bare face change its shape when
    // the device shows or hides them; only those make the shape be redone.
    const core::Display nothing_lit;
    m_painter.paint(painter, all, m_face, nothing_lit);
    const QRegion bare(shape_of(canvas, m_face.see_through_colour));
    for (int n = 1; n <= 85; ++n) {
        const QRect& r = m_face.image(n).rect;
        if (skin::skin_element_segment(n) && !r.isEmpty() && !covers(bare, r)) {
            m_shape_sensitive.set(static_cast<std::size_t>(n));
        }
    }

    m_painter.paint(painter, all, m_face, m_device.display());
    painter.end();
    const QBitmap shape = shape_of(canvas, m_face.see_through_colour);
    m_shape = QRegion(shape);
    if (!m_shape.isEmpty()) {
        setMask(shape);
        return;
    }
    // An empty mask would be no mask at all: the whole face in its
    // see-through colour. A face that draws nothing shows its outline
    // instead, where the context menu is still a right-click away.
    m_outline_only = true;
    m_shape = outline_of(all, kOutlineWidth);
    setMask(m_shape);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_painter.paint(painter, event->rect(), m_face, m_device.display());
    m_game_menu.paint(painter, event->rect());
    if (m_outline_only) {
        // Dark outside, light inside: seen on any desktop.
        const QRect all(QPoint(0, 0), m_face.client);
        const int half = kOutlineWidth / 2;
        painter.setClipRegion(QRegion(event->rect()) & m_shape);
        painter.fillRect(all, Qt::black);
        painter.fillRect(all.adjusted(half, half, -half, -half), Qt::white);
        painter.setClipping(false);
    }
    if (m_wayland && windowed() && m_face.see_through) {
        // Wayland cannot shape the window: leave the see-through pixels empty.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setClipRegion(QRegion(event->rect()) - m_shape);
        painter.fillRect(event->rect(), Qt::transparent);
    }
}

QImage MainWindow::face_picture() {
    QImage picture = grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (windowed() && m_face.see_through) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setClipRegion(QRegion(picture.rect()) - m_shape);
        painter.fillRect(picture.rect(), Qt::transparent);
    }
    return picture;
}

void MainWindow::show_notice(const QString& text) {
    if (!m_notice) m_notice = std::make_unique<Notice>();
    m_notice->show_over(text, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

// --- keyboard ----------------------------------------------------------

void MainWindow::press_button(core::Button button, bool down) {
    m_clock->catch_up();
    if (down) {
        m_device.button_down(button);
    } else {
        m_device.button_up(button);
    }
    device_changed();
}

void MainWindow::key_event(QKeyEvent* event) {
    // Only the key code counts; the event is not taken, as the original
    // window lets key presses through.
    event->ignore();
    const auto stroke = input::key_stroke_for_event(*event);
    if (!stroke) return;
    const input::KeyRow* row = input::key_row(stroke->index);
    const auto button = row ? m_keys.button_for_code(row->code) : std::nullopt;
    if (!button) return;
    m_key_held[slot(*button)] = stroke->down;
    press_button(*button, stroke->down);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (take_own_key(event) || take_shortcut(event)) return;
    key_event(event);
}

bool MainWindow::take_own_key(QKeyEvent* event) {
    if (event->modifiers() != Qt::NoModifier) return false;
    const std::function<void()>* action = nullptr;
    if (event->key() == Qt::Key_F7) action = &m_own_keys.mute;
    if (event->key() == Qt::Key_F8) action = &m_own_keys.screenshot;
    if (!action) return false;
    event->accept();
    if (!event->isAutoRepeat() && *action) (*action)();
    return true;
}

// The menu's shortcut keys come before the key bindings and never reach
// them. A held key does not repeat its command.
bool MainWindow::take_shortcut(QKeyEvent* event) {
    if (!m_commands || event->modifiers() != Qt::NoModifier) return false;
    const CommandEntry* entry = m_commands->for_shortcut(event->key());
    if (!entry) return false;
    event->accept();
    if (event->isAutoRepeat()) return true;
    const Command id = entry->id;
    menu_popup();
    m_commands->run(id);
    return true;
}
void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    key_event(event);
}

// A key or button still down when the window loses the keyboard would never
// see its release: let go of it now, so no pressed picture stays behind.
void MainWindow::release_held() {
    for (core::Button b : {core::Button::GameA, core::Button::GameB, core::Button::Time,
                           core::Button::Left, core::Button::Right}) {
        if (m_key_held[slot(b)]) {
            m_key_held[slot(b)] = false;
            press_button(b, false);
        }
    }
    if (m_pointer_button) {
        const core::Button b = *m_pointer_button;
        m_pointer_button.reset();
        m_captured = 0;
        press_button(b, false);
    }
}

void MainWindow::focusOutEvent(QFocusEvent* event) {
    release_held();
    QWidget::focusOutEvent(event);
}

// --- pointer -----------------------------------------------------------

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    if (m_game_menu.press(point, game_menu_shown())) return;
    m_captured = element_at(point, m_face, m_device.display());
    const ElementRole role = role_of(m_captured);
    if (role.role == PointerRole::Button) {
        m_pointer_button = role.button;
        press_button(*role.button, true);
    } else if (role.role == PointerRole::Drag && windowed()) {
        if (m_wayland) {
            if (QWindow* w = windowHandle()) w->startSystemMove();
        } else {
            m_drag = point - m_face.image(m_captured).rect.topLeft();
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
    if (m_game_menu.holds_pointer()) {
        game_menu_release(event->position().toPoint());
        update_cursor(event->position().toPoint());
        return;
    }
    m_captured = 0;
    if (m_pointer_button) {
        const core::Button b = *m_pointer_button;
        m_pointer_button.reset();
        press_button(b, false);
    }
    update_cursor(event->position().toPoint());
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    game_menu_hover(point);
    if (!(event->buttons() & Qt::LeftButton)) {
        update_cursor(point);
        return;
    }
    if (role_of(m_captured).role != PointerRole::Drag || !windowed() || m_wayland) return;
    // The grabbed point of the element comes back under the pointer.
    const QPoint grabbed = point - m_face.image(m_captured).rect.topLeft();
    move(x() + grabbed.x() - m_drag.x(), y() + grabbed.y() - m_drag.y());
}

void MainWindow::leaveEvent(QEvent* event) {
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
    m_context_menu = build_context_menu(*m_commands, this).release();
    m_context_menu->popup(global);
}

void MainWindow::set_game_menu_open(bool open) {
    m_game_menu.set_open_flag(open);
    m_game_menu.display(m_commands);
    m_face.menu_background.rect.setSize(m_game_menu.background_size());
    update(QRect(QPoint(0, 0), GameMenu::kOpenSize));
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
    if (m_game_menu.hover(point)) update(QRect(QPoint(0, 0), GameMenu::kOpenSize));
}

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            const int n = element_at(help->pos(), m_face, m_device.display());
            const QString& hint = hint_of(n);
            if (hint.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(help->globalPos(), hint, this, m_face.image(n).rect);
            }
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
