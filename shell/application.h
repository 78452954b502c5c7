#pragma once

// The program as a whole: the five windows, created once in their order and
// kept until the end, the main window's creation steps, its first
// activation showing the start-up dialog, and every way of ending.

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>

#include "core/device.h"
#include "input/gamepad.h"
#include "input/key_bindings.h"
#include "shell/app_host.h"
#include "shell/documents.h"
#include "shell/game_recorder.h"
#include "shell/game_replay.h"
#include "shell/later_message_box.h"
#include "shell/qt_message_box.h"
#include "shell/settings_store.h"
#include "shell/skin_report.h"
#include "shell/store_integer_settings.h"
#include "sound/effects.h"
#include "window/main_window.h"

namespace tamarind::input {
class KeysForm;
}

namespace tamarind::shell {

class AboutForm;
class Commands;
class LiveSkin;
class ManualForm;
class SplashForm;

// The folder Config.ini is read from when nothing else names one: the
// program's own (`executable` is its path, symbolic links followed), as a
// shortcut on the original platform starts a program in its own folder.
std::filesystem::path config_folder_of(const std::filesystem::path& executable);

// A session written down as it is played (--record), or one played back
// (--replay); at most one of them.
struct SessionRecording {
    std::unique_ptr<GameRecorder> recorder;
    std::optional<ReplayScript> replay;
};

class Application final : public QObject {
    Q_OBJECT

public:
    // Creates the five windows in their order. `config_folder` is the
    // folder Config.ini is read from (see config_folder_of()); every file
    // named without a folder resolves against it: the skin's folders,
    // Sound/, Readme.txt and Whatsnew.txt.
    // `watch_skin`: the skin is laid out again whenever its files change.
    // `program_folder`, the program's own, holds the sounds a skin of the
    // user's may leave out (empty: the same as `config_folder`). Both are
    // absolute: making them so can fail (a working folder longer than the
    // system takes), which the caller has said before it gets here.
    explicit Application(const std::filesystem::path& config_folder,
                         SessionRecording recording = {}, bool watch_skin = false,
                         const std::filesystem::path& program_folder = {});
    ~Application() override;

    // Shows what the start shows and runs the event loop to its end.
    int run();

    // The terminate request: the event loop ends at its next turn.
    static void request_quit();
    // The same after a start that could not go on (no Config.ini, no
    // sounds): the program's exit status is then 1.
    static void request_failure_exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `behind_dialog`: the start-up dialog shows first; the window waits.
    void create_main_window(bool behind_dialog, const skin::Result<skin::SkinConfig>& config);
    void step_zoom(int direction);
    void toggle_mute();
    void take_screenshot();
    void toggle_element_map();
    void close_main_window();
    void before_device_start();

    const std::filesystem::path m_config_folder;
    const std::filesystem::path m_config_file;
    bool m_splash_pending = true;  // Vid_Splash_Pending

    QtMessageBox m_messages;
    QtMessageBox m_error_messages;  // titled "Error": the sound start-up's failure
    Documents m_documents{m_config_folder, m_messages};
    SettingsStore m_store{m_messages};
    StoreIntegerSettings m_integer_settings{m_store};
    sound::SoundEffects m_sound{m_config_folder};  // Sound/ beside Config.ini
    SkinReport m_skin_report;                      // every finding on standard error
    LaterMessageBox m_step_messages{m_messages};   // for what the device's steps raise
    AppHost m_host{m_sound, m_store, m_step_messages};
    core::Device m_device{m_host};
    input::KeyBindings m_keys;
    // Presses as the keyboard does, while the device window takes input
    // and no replay plays.
    input::Gamepad m_gamepad{
        [this](core::Button button, bool down) { m_main->press_button(button, down); },
        [this] {
            return m_main && m_main->isVisible() && m_main->isEnabled() && !m_main->replaying();
        }};

    std::unique_ptr<window::MainWindow> m_main;  // Form1
    std::unique_ptr<AboutForm> m_about;
    std::unique_ptr<input::KeysForm> m_keys_form;
    std::unique_ptr<ManualForm> m_manual;
    std::unique_ptr<SplashForm> m_splash;
    std::unique_ptr<Commands> m_commands;
    std::unique_ptr<GameRecorder> m_recorder;
    std::unique_ptr<GameReplay> m_replay;
    std::unique_ptr<LiveSkin> m_live_skin;  // --watch
    bool m_closed = false;
};

}  // namespace tamarind::shell
