#pragma once

// The main window's thirteen commands: what each entry of the context menu,
// its shortcut keys and the fullscreen game menu does. Builds the command
// table, fills in its handlers and hands it to the main window.

#include <filesystem>
#include <functional>

#include "window/command_table.h"

namespace tamarind::core {
class Device;
}
namespace tamarind::window {
class MainWindow;
}

namespace tamarind::shell {

class Documents;
class ErrorMessageBox;
class SettingsStore;

// What the commands reach outside the main window; the application wires
// these to its dialogs. An empty function does nothing.
struct CommandLinks {
    std::function<void()> show_about;   // the about dialog, modeless
    std::function<void()> show_manual;  // the manual viewer, modeless
    // The key settings dialog, centred; it enables the main window again
    // when it closes (the command disables it).
    std::function<void()> show_keys;
    std::function<void()> terminate;  // ask the application to end
    // The start-up dialog's check box: the default of "SplashScreen".
    std::function<bool()> splash_check_box;
    // After every layout pass: reports what is wrong with the skin.
    std::function<void()> skin_loaded = {};
};

class Commands {
public:
    // Installs the table and the opening notification in `window`, and
    // sets the fullscreen check mark from its display mode. `config_file`
    // is the Config.ini the program reads; `documents` opens it and the two
    // text files beside it. Every reference must outlive this object.
    Commands(window::MainWindow& window, core::Device& device, SettingsStore& store,
             ErrorMessageBox& messages, const Documents& documents,
             std::filesystem::path config_file, CommandLinks links);
    ~Commands();
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    window::CommandTable& table() { return m_table; }

    // Runs before the context menu opens and before each shortcut's command.
    void pm_0_menuPopup();

    void pm_2_readmeClick();
    void pm_3_whatsnewClick();
    void pm_6_configClick();
    void pm_7_keysClick();
    void pm_8_hiscoreClick();
    void pm_10_fullscreenClick();
    void pm_11_splashscreenClick();

    // Lays the window out again for its display mode and zoom, out of view
    // while the skin reloads, and brings it back centred, the game menu
    // closed; reports what the layout reports. False when Config.ini can no
    // longer be read: the window then stays as it was, in its place, and
    // the caller puts back the mode or zoom it set for the pass.
    bool lay_out_again();

private:
    void bring_forward();

    window::MainWindow& m_window;
    core::Device& m_device;
    SettingsStore& m_store;
    ErrorMessageBox& m_messages;
    const Documents& m_documents;
    const std::filesystem::path m_config_file;
    CommandLinks m_links;
    window::CommandTable m_table;
};

}  // namespace tamarind::shell
