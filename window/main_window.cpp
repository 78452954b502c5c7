#include "window/main_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "resources/game_menu_picture.h"
#include "skin/skin_config.h"
#include "skin/skin_elements.h"
#include "window/device_clock.h"
#include "window/face_shape.h"
#include "window/notice.h"

namespace tamarind::window {

namespace {

constexpr int kFirstDigitPosition = skin_number_of(core::Segment::im_panel_digit_pos_1);

}  // namespace

MainWindow::MainWindow(core::Device& device, const input::KeyBindings& keys, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_device(device),
      m_keys(keys),
      m_wayland(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))),
      m_clock(std::make_unique<DeviceClock>(device, [this] { device_changed(); })) {
    // Tells Qt that paintEvent() fills its area, so nothing is erased first. On Wayland the window
    // needs an alpha channel instead, because paintEvent() clears the see-through pixels there.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_wayland);
    if (m_wayland) setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves would arrive only while a button is down, and the menu highlight and
    // cursor shape could not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(m_face.client);
    // The task captures nothing of the window. If its picture is not taken, the future's
    // destructor still waits for the thread to finish.
    m_game_menu_picture = std::async(std::launch::async, [] {
        return resources::game_menu_picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
    update_hints();
}

// Defined here, where DeviceClock and Notice are complete types, as their unique_ptr members need
// for deletion.
MainWindow::~MainWindow() = default;

void MainWindow::set_fullscreen(bool on) {
    m_fullscreen = on;
    // A Wayland client cannot place its window: one of the screen's size
    // would go where the compositor puts windows, below its panel. There
    // the fullscreen view asks for the compositor's fullscreen (taking
    // effect at the first show when the window is not shown yet).
    if (m_wayland) {
        setWindowState(on ? windowState() | Qt::WindowFullScreen
                          : windowState() & ~Qt::WindowFullScreen);
    }
}

skin::LayoutOutcome MainWindow::lay_out(const std::filesystem::path& config_file, QSize screen) {
    return lay_out(config_file, skin::read_skin_config(config_file), screen);
}

skin::LayoutOutcome MainWindow::lay_out(const std::filesystem::path& config_file,
                                        const skin::Result<skin::SkinConfig>& config,
                                        QSize screen) {
    return lay_out_pass(config_file, config, screen, false);
}

skin::LayoutOutcome MainWindow::reload_skin(const skin::Result<skin::SkinConfig>& config) {
    const bool menu_open = m_game_menu.is_open();
    const skin::LayoutOutcome outcome = lay_out_pass(m_config_file, config, {}, true);
    if (outcome.status != skin::LayoutOutcome::Status::Done) return outcome;
    if (menu_open) set_game_menu_open(true);  // the pass put the closed button back
    return outcome;
}

skin::LayoutOutcome MainWindow::lay_out_pass(const std::filesystem::path& config_file,
                                             const skin::Result<skin::SkinConfig>& config,
                                             QSize screen, bool keep_last_good) {
    // The window has the screen less its panels to lie in.
    QSize window_area = screen;
    if (screen.isEmpty()) {
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            screen = primary->size();
            window_area = primary->availableGeometry().size();
        }
    }
    const double scale_before = m_scale;
    const QSize screen_before = m_screen;
    const QSize window_area_before = m_window_area;
    const QSize game_size_before = m_game_size;
    m_config_file = config_file;
    if (config) m_game_size = {config->common.GameWidth, config->common.GameHeight};
    m_screen = screen;
    m_window_area = window_area;
    // Zoomed in fullscreen, the face is laid out on the screen as the zoom
    // shows it: a screen that many times smaller, the backdrop on it too.
    // A face that does not fit at 1x is laid out on a screen as much
    // larger, in the window too, so that none of it is cut off.
    const QSize area = m_fullscreen ? screen : window_area;
    m_scale = zoom_scale(m_zoom, m_game_size, area, m_fullscreen);
    skin::LayoutRequest request{
        config_file, screen_at_scale(area, m_fullscreen ? m_scale : std::min(m_scale, 1.0)),
        m_fullscreen};
    request.keep_backdrop = !m_hold_backdrop || isVisible();
    using Status = skin::LayoutOutcome::Status;
    skin::LayoutOutcome outcome;
    if (keep_last_good) {
        // Laid out on a copy, which shares the pictures it does not replace.
        skin::Face next = m_face;
        outcome = skin::Gfx_Init_Game(next, request, config);
        if (outcome.status == Status::Done) m_face = std::move(next);
    } else {
        outcome = skin::Gfx_Init_Game(m_face, request, config);
    }
    // A reload that failed kept the last good face, and a pass without a
    // Config.ini it could read left the face as it was: so is the window.
    if (keep_last_good ? outcome.status != Status::Done : outcome.status == Status::ConfigMissing) {
        m_scale = scale_before;
        m_screen = screen_before;
        m_window_area = window_area_before;
        m_game_size = game_size_before;
        return outcome;
    }
    m_backdrop_to_decode = outcome.backdrop_to_decode;
    m_hints.update(outcome);
    if (m_face.menu_background.visible) take_game_menu_picture();
    for (int n : outcome.pictures_given) {
        const int position = n - kFirstDigitPosition + 1;
        if (position >= 1 && position <= 4) m_device.display().set_digit_skin_picture(position);
    }
    if (windowed()) m_scale = zoom_scale(m_zoom, m_face.client, window_area, false);
    if (m_element_map_shown && config) m_element_map.read(config_file, *config);
    if (keep_last_good) {
        resize_about_centre();
    } else {
        setFixedSize(window_size());
    }
    m_painter.prepare(m_face);
    update_shape();
    update();
    return outcome;
}

void MainWindow::setVisible(bool visible) {
    // Decoding comes before the widget is shown, so the first paint already has the backdrop, and
    // the painter is prepared again because the face has changed. The reset keeps later showings
    // from decoding it again.
    if (visible && m_backdrop_to_decode) {
        skin::decode_backdrop(m_face, *m_backdrop_to_decode);
        m_backdrop_to_decode.reset();
        m_painter.prepare(m_face);
    }
    QWidget::setVisible(visible);
}

void MainWindow::take_game_menu_picture() {
    // get() waits for the drawing thread if necessary and empties the future, so a later layout
    // returns here.
    if (!m_game_menu_picture.valid()) return;
    m_face.menu_background.picture =
        skin::Picture{m_game_menu_picture.get(), skin::PictureKind::Png};
}

void MainWindow::centre_on_screen() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect g = primary->geometry();
    // The screen's own origin is added because on a desktop of several screens it need not be (0,
    // 0).
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
}

QSize MainWindow::window_size() const {
    const QSize size = face_to_window(QRect(QPoint(0, 0), m_face.client), m_scale).size();
    // The face size was rounded up, so scaling it back can overshoot: 342 face pixels at scale 4
    // make 1368, cut here to a screen of 1366.
    return m_fullscreen && !m_screen.isEmpty() ? size.boundedTo(m_screen) : size;
}

// GameWidth x GameHeight: in fullscreen the face is only part of the client.
QSize MainWindow::game_size() const {
    return windowed() ? m_face.client : m_game_size;
}

void MainWindow::set_zoom(int choice) {
    m_zoom = choice;
    if (m_fullscreen) return;
    m_scale = zoom_scale(m_zoom, m_face.client, m_window_area, false);
    if (size() == window_size()) return;
    resize_about_centre();
    update_shape();
    update();
}

void MainWindow::resize_about_centre() {
    const QSize before = size();
    setFixedSize(window_size());
    if (size() == before || m_fullscreen) return;
    const QScreen* on = screen();
    move(regrown_corner(pos(), before, size(),
                        on && !m_wayland ? on->availableGeometry() : QRect()));
}

int MainWindow::zoom_step(int direction) const {
    return window::zoom_step(m_zoom, direction, game_size(),
                             m_fullscreen ? m_screen : m_window_area, m_fullscreen);
}

void MainWindow::update_face(const QRegion& dirty) {
    if (m_scale == 1) {
        update(dirty);
        return;
    }
    QRegion window;
    // Converting rectangle by rectangle keeps the gaps between distant changes out of the repaint.
    for (const QRect& r : dirty) window += face_to_window(r, m_scale);
    update(window);
}

void MainWindow::update_hints() {
    m_hints.update(m_keys);
}

void MainWindow::device_changed() {
    bool reshape = false;
    QRegion dirty;
    core::for_each_segment(m_device.display().take_changes(), [&](core::Segment s) {
        const int n = skin_number_of(s);
        dirty += m_face.image(n).rect;
        reshape |= m_shape.sensitive.test(static_cast<std::size_t>(n));
    });
    // A mode change touches dozens of segments; one rectangle around them
    // paints faster than a region of dozens.
    if (dirty.rectCount() > 8) {
        update_face(dirty.boundingRect());
    } else if (!dirty.isEmpty()) {
        update_face(dirty);
    }
    if (reshape) update_shape();
    m_clock->reschedule();
}

void MainWindow::update_shape() {
    if (!windowed() || !m_face.see_through) {
        m_shape = FaceShape();
        m_shape.region = QRegion(QRect(QPoint(0, 0), m_face.client));
        clearMask();
        return;
    }
    m_shape = face_shape_of(m_painter, m_face, m_device.display());
    setMask(window_shape());
}

QRegion MainWindow::window_shape() const {
    return m_scale == 1 ? m_shape.region
                        : QTransform::fromScale(m_scale, m_scale).map(m_shape.region);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = window_to_face(event->rect(), m_scale);
    if (m_scale != 1) {
        painter.setClipRect(event->rect());
        painter.scale(m_scale, m_scale);
    }
    m_painter.paint(painter, area, m_face, m_device.display());
    m_game_menu.paint(painter, area);
    if (m_shape.outline_only) paint_outline(painter, area, m_shape, m_face.client);
    if (m_element_map_shown) {
        // In window pixels: one-pixel outlines and legible numbers at any zoom.
        painter.save();
        painter.resetTransform();
        m_element_map.paint(painter, m_face, m_scale);
        painter.restore();
    }
    // Wayland cannot shape the window: the see-through pixels stay empty.
    if (m_wayland && windowed() && m_face.see_through) clear_outside(painter, area, m_shape.region);
}

QImage MainWindow::face_picture() {
    QImage picture = grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (windowed() && m_face.see_through) {
        QPainter painter(&picture);
        clear_outside(painter, picture.rect(), window_shape());
    }
    return picture;
}

void MainWindow::show_element_map(bool on) {
    m_element_map_shown = on;
    if (on) {
        if (const auto config = skin::read_skin_config(m_config_file)) {
            m_element_map.read(m_config_file, *config);
        }
    }
    QToolTip::hideText();
    update();
}

void MainWindow::show_notice(const QString& text) {
    if (!m_notice) m_notice = std::make_unique<Notice>();
    m_notice->show_over(text, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void MainWindow::keep_notice(const QString& text) {
    if (!m_notice) m_notice = std::make_unique<Notice>();
    m_notice->keep_over(text, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void MainWindow::hide_notice() {
    if (m_notice) m_notice->hide();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    if (m_notice && m_notice->isVisible()) {
        m_notice->follow(QRect(mapToGlobal(QPoint(0, 0)), size()));
    }
    QWidget::moveEvent(event);
}

}  // namespace tamarind::window
