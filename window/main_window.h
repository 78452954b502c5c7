#pragma once

// The device face: one frameless top-level widget that paints the skin's
// element stack itself, takes the keyboard and the pointer, and in windowed
// mode is shaped by the skin's see-through colour. Its layout and painting
// are in main_window.cpp, its keys, pointer and menus in
// main_window_input.cpp.

#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <bitset>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "core/device.h"
#include "input/key_bindings.h"
#include "skin/face.h"
#include "skin/gfx_init.h"
#include "window/button_hints.h"
#include "window/command_table.h"
#include "window/element_map.h"
#include "window/face_painter.h"
#include "window/face_shape.h"
#include "window/game_menu.h"
#include "window/held_buttons.h"
#include "window/own_keys.h"
#include "window/zoom.h"

namespace tamarind::window {

class DeviceClock;
class DeviceListener;
class Notice;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    MainWindow(core::Device& device, const input::KeyBindings& keys, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Vid_Fullscreen: read by the layout, the pointer and the game menu.
    // On Wayland it is the compositor's fullscreen state as well.
    bool fullscreen() const { return m_fullscreen; }
    void set_fullscreen(bool on);

    // Runs Gfx_Init_Game for the current display mode on the primary screen
    // (or `screen` when given) and applies the result: size, colours, mask,
    // digit pictures. The caller reports a failure or a missing Config.ini.
    skin::LayoutOutcome lay_out(const std::filesystem::path& config_file, QSize screen = {});
    // The same with `config` as the caller read it from `config_file`.
    skin::LayoutOutcome lay_out(const std::filesystem::path& config_file,
                                const skin::Result<skin::SkinConfig>& config, QSize screen = {});
    // Lays the skin out again after its files changed, from `config` as read
    // from the Config.ini of the last layout: the same pass for
    // the display mode and zoom, the device untouched, the window where it
    // is (about its centre when its size changes), an open game menu kept
    // open. A pass that fails, or finds no Config.ini, changes nothing: the
    // last good face stays.
    skin::LayoutOutcome reload_skin(const skin::Result<skin::SkinConfig>& config);

    // While set and the window is not on view, a layout only checks the
    // backdrop, and the window decodes it when it shows: for a window that
    // waits behind the start-up dialog.
    void hold_backdrop_until_shown(bool hold) { m_hold_backdrop = hold; }

    void setVisible(bool visible) override;

    // Centres the window on the primary screen (in fullscreen: (0, 0)).
    void centre_on_screen();

    // The zoom chosen, 1..4 or kZoomFit (window/zoom.h). The window takes a
    // new one at once and keeps its centre; fullscreen takes it with the
    // next layout, which places the face on the screen anew.
    int zoom() const { return m_zoom; }
    void set_zoom(int choice);
    // The choice one step smaller (-1) or larger (+1) on the screen of the
    // last layout.
    int zoom_step(int direction) const;
    // What the zoom comes to: window pixels per face pixel.
    double scale() const { return m_scale; }

    // Rebuilds the button hints from the key bindings.
    void update_hints();

    // Repaints what the device changed and re-aims the device clock; called
    // after every device event.
    void device_changed();

    const skin::Face& face() const { return m_face; }
    DeviceClock& clock() { return *m_clock; }
    // The windowed shape on the face at 1x (the whole client area in
    // fullscreen); the window's mask is this at the zoom. Recomputed
    // by each layout and when a segment that sticks out of the face changes;
    // the face's outline when it draws nothing at all.
    const QRegion& shape() const { return m_shape.region; }
    void update_shape();
    // The element's hint: a button's key, and for an element that shows
    // the placeholder, the picture not found and where it was looked for.
    QString hint_of(int skin_number) const { return m_hints.of(skin_number); }

    // The command menu's entries, kept by the shell; without them the
    // window has no menus and no shortcuts.
    void set_commands(CommandTable* commands) { m_commands = commands; }
    // pm_0_menuPopup: runs before the context menu opens and before the
    // command of each shortcut key. Afterwards the window closes the game
    // menu itself when it is open in fullscreen.
    void set_menu_popup(std::function<void()> notification) {
        m_menu_popup = std::move(notification);
    }

    // What the program's own keys do (window/own_keys.h).
    void set_own_keys(OwnKeys keys) { m_own_keys = std::move(keys); }

    // F9's map of the elements over the face, its hints in place of the
    // buttons' (window/element_map.h).
    bool element_map_shown() const { return m_element_map_shown; }
    void show_element_map(bool on);

    // The one way a button event reaches the device: the keys, the pointer
    // and a replay all come through here.
    void press_button(core::Button button, bool down);
    // Told of every button event and every move of the device's time; null
    // for none.
    void set_device_listener(DeviceListener* listener);
    // While a replay plays, keys and the pointer do nothing but Esc.
    void set_replaying(bool on) { m_replaying = on; }
    bool replaying() const { return m_replaying; }

    // What the window shows, as the screen has it: the see-through pixels
    // of a shaped face are transparent.
    QImage face_picture();
    // A line shown over the face for a second.
    void show_notice(const QString& text);
    // The same until hide_notice() or the next notice.
    void keep_notice(const QString& text);
    void hide_notice();

    // Vid_Game_Menu_Open; setting it runs Vid_Display_Game_Menu, which
    // builds or removes the game menu's rows.
    bool game_menu_open() const { return m_game_menu.is_open(); }
    void set_game_menu_open(bool open);
    const GameMenu& game_menu() const { return m_game_menu; }
    // The context menu last opened, while it exists.
    QMenu* context_menu() const { return m_context_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    skin::LayoutOutcome lay_out_pass(const std::filesystem::path& config_file,
                                     const skin::Result<skin::SkinConfig>& config, QSize screen,
                                     bool keep_last_good);
    void resize_about_centre();
    void key_event(QKeyEvent* event);
    void release_held();
    void update_cursor(QPoint point);
    bool take_shortcut(QKeyEvent* event);
    void menu_popup();
    void open_context_menu(QPoint global);
    void game_menu_release(QPoint point);
    void game_menu_hover(QPoint point);
    void take_game_menu_picture();
    bool game_menu_shown() const { return m_face.menu_background.visible; }
    bool windowed() const { return !m_fullscreen; }
    QSize window_size() const;
    void update_face(const QRegion& dirty);
    QRegion window_shape() const;
    QSize game_size() const;
    QPoint element_corner(int n) const {
        return face_to_window(m_face.image(n).rect, m_scale).topLeft();
    }
    QPoint face_point(QPointF window) const { return window_to_face(window, m_scale); }

    core::Device& m_device;
    const input::KeyBindings& m_keys;
    skin::Face m_face;
    FacePainter m_painter;
    bool m_fullscreen = false;
    int m_zoom = 1;
    double m_scale = 1;
    QSize m_screen;       // of the last layout
    QSize m_window_area;  // the same less the desktop's panels
    QSize m_game_size{skin::Common{}.GameWidth, skin::Common{}.GameHeight};  // of the last layout
    std::filesystem::path m_config_file;                                     // of the last layout
    const bool m_wayland;  // no shaped or self-placed windows there
    std::unique_ptr<DeviceClock> m_clock;

    FaceShape m_shape;
    ElementMap m_element_map;
    bool m_element_map_shown = false;
    ButtonHints m_hints;

    int m_captured = 0;  // element holding the pointer
    HeldButtons m_held;
    QPoint m_drag;  // Inp_Drag_X, Inp_Drag_Y, in window pixels

    CommandTable* m_commands = nullptr;
    OwnKeys m_own_keys;
    DeviceListener* m_listener = nullptr;
    bool m_replaying = false;
    std::unique_ptr<Notice> m_notice;  // made when first shown
    std::function<void()> m_menu_popup;
    GameMenu m_game_menu;
    // Drawn on a thread of its own from the window's creation on, and taken
    // by the first fullscreen layout, the only one that shows it.
    std::future<QImage> m_game_menu_picture;
    bool m_hold_backdrop = false;
    std::optional<skin::BackdropToDecode> m_backdrop_to_decode;
    QPointer<QMenu> m_context_menu;  // owned by the window
};

}  // namespace tamarind::window
