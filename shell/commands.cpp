#include "shell/commands.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "core/device.h"
#include "shell/documents.h"
#include "shell/message_box.h"
#include "shell/settings_store.h"
#include "window/main_window.h"

namespace tamarind::shell {

namespace {

using window::Command;

void call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

Commands::Commands(window::MainWindow& window, core::Device& device, SettingsStore& store,
                   ErrorMessageBox& messages, const Documents& documents,
                   std::filesystem::path config_file, CommandLinks links)
    : m_window(window),
      m_device(device),
      m_store(store),
      m_messages(messages),
      m_documents(documents),
      m_config_file(std::move(config_file)),
      m_links(std::move(links)) {
    m_table.set_handler(Command::About, [this] { call(m_links.show_about); });
    m_table.set_handler(Command::Readme, [this] { pm_2_readmeClick(); });
    m_table.set_handler(Command::Whatsnew, [this] { pm_3_whatsnewClick(); });
    m_table.set_handler(Command::Manual, [this] { call(m_links.show_manual); });
    m_table.set_handler(Command::Config, [this] { pm_6_configClick(); });
    m_table.set_handler(Command::Keys, [this] { pm_7_keysClick(); });
    m_table.set_handler(Command::HiScore, [this] { pm_8_hiscoreClick(); });
    m_table.set_handler(Command::Fullscreen, [this] { pm_10_fullscreenClick(); });
    m_table.set_handler(Command::SplashScreen, [this] { pm_11_splashscreenClick(); });
    m_table.set_handler(Command::Exit, [this] { call(m_links.terminate); });
    m_table.set_checked(Command::Fullscreen, m_window.fullscreen());
    m_window.set_commands(&m_table);
    m_window.set_menu_popup([this] { pm_0_menuPopup(); });
}

Commands::~Commands() {
    m_window.set_commands(nullptr);
    m_window.set_menu_popup({});
}

void Commands::pm_0_menuPopup() {
    const bool box = m_links.splash_check_box ? m_links.splash_check_box() : true;
    m_table.set_checked(Command::SplashScreen, m_store.read_boolean(kSplashScreen, box));
    if (m_window.fullscreen() && m_window.game_menu_open()) m_window.set_game_menu_open(false);
}

void Commands::pm_2_readmeClick() {
    m_documents.open("Readme.txt");
}

void Commands::pm_3_whatsnewClick() {
    m_documents.open("Whatsnew.txt");
}

// The file the skin is read from, rather than a Config.ini that happens to
// lie in the working directory.
void Commands::pm_6_configClick() {
    m_documents.open_file(m_config_file);
}

void Commands::pm_7_keysClick() {
    call(m_links.show_keys);
    m_window.setEnabled(false);
}

// No confirmation; the beep is the only answer. The digits on view keep
// the old score until their mode is entered again.
void Commands::pm_8_hiscoreClick() {
    m_device.reset_high_scores();
    m_store.write_integer(kHiScore1, 0);
    m_store.write_integer(kHiScore2, 0);
    QApplication::beep();
}

// Lays the window out again for the other mode; the device runs on. With
// the skin gone since the start, the window stays in the mode it is in.
void Commands::pm_10_fullscreenClick() {
    const bool fullscreen = !m_window.fullscreen();
    m_window.set_fullscreen(fullscreen);
    if (!lay_out_again()) {
        m_window.set_fullscreen(!fullscreen);
        return;
    }
    m_table.set_checked(Command::Fullscreen, fullscreen);
    m_store.write_boolean(kFullscreenMode, fullscreen);
}

bool Commands::lay_out_again() {
    // The layout puts the menu button back as it is when closed.
    m_window.set_game_menu_open(false);
    // Out of view while the skin reloads, but still shown: hiding and
    // showing the window again would leave it inactive in Qt's eyes, with
    // no button hints until the focus went elsewhere and back. A window
    // manager may keep it on the screen; the pass is over before anything
    // is painted.
    const QPoint place = m_window.pos();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_window.move(-screen->size().width(), -screen->size().height());
    }
    const skin::LayoutOutcome outcome = m_window.lay_out(m_config_file);
    call(m_links.skin_loaded);
    switch (outcome.status) {
        case skin::LayoutOutcome::Status::Done:
            break;
        case skin::LayoutOutcome::Status::Failed:
            // What the pass loaded before the error stays; the window comes
            // back centred, as after a finished switch.
            m_messages.show_error(outcome.message);
            break;
        case skin::LayoutOutcome::Status::ConfigMissing:
            // Config.ini went away while the program ran (deleted, its
            // folder unmounted) or cannot be read now: the pass changed
            // nothing, and the game goes on where it was, after the message.
            m_window.move(place);
            bring_forward();
            m_messages.show_error(outcome.message);
            return false;
    }
    m_window.centre_on_screen();
    bring_forward();
    return true;
}

void Commands::bring_forward() {
    if (!m_window.isVisible()) return;  // before the play action
    m_window.raise();
    m_window.activateWindow();
}

void Commands::pm_11_splashscreenClick() {
    const bool on = !m_table.checked(Command::SplashScreen);
    m_table.set_checked(Command::SplashScreen, on);
    m_store.write_boolean(kSplashScreen, on);
}

}  // namespace tamarind::shell
