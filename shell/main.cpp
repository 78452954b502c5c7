// tamarind: the handheld simulator. Creates the main window as the start-up
// sequence orders it, then starts the device the way the start-up dialog's
// play action does, with sound on the default output.

#include <QApplication>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "core/device.h"
#include "input/key_bindings.h"
#include "shell/app_host.h"
#include "shell/app_info.h"
#include "shell/display_platform.h"
#include "shell/first_frame_trace.h"
#include "shell/qt_message_box.h"
#include "shell/settings_store.h"
#include "shell/store_integer_settings.h"
#include "skin/skin_paths.h"
#include "sound/effects.h"
#include "window/device_clock.h"
#include "window/main_window.h"

#ifndef TAMARIND_VERSION
#define TAMARIND_VERSION "unknown"
#endif

namespace {

constexpr std::string_view kUsage =
    R"(usage: tamarind [--help] [--version] [Qt options such as -platform NAME]

Runs the Tamarind handheld simulator: a liquid-crystal game that doubles as
a clock. The skin (Config.ini and the pictures it names) is read from the
program's folder, the sound effects from Sound/ in the working directory;
settings and high scores are kept in the per-user settings store.

Keys (changeable in the settings): 1 GAME A, 2 GAME B, 3 TIME, Left, Right.
)";

}  // namespace

int main(int argc, char** argv) {
    namespace shell = tamarind::shell;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "tamarind " << TAMARIND_VERSION << '\n';
            return 0;
        }
    }

    switch (shell::choose_platform(shell::current_display_environment(args))) {
        case shell::PlatformChoice::NoDisplay:
            std::cerr << shell::kNoDisplayMessage << '\n';
            return 1;
        case shell::PlatformChoice::UseXcb:
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            break;
        case shell::PlatformChoice::AsGiven:
            break;
    }

    QApplication app(argc, argv);
    shell::FirstFrameTrace::install_if_asked();
    QApplication::setApplicationName(QStringLiteral("Tamarind"));
    QApplication::setOrganizationName(QString::fromUtf8(shell::kOrganisation));
    QApplication::setApplicationVersion(QStringLiteral(TAMARIND_VERSION));
    QApplication::setDesktopFileName(QString::fromUtf8(shell::kDesktopFileName));
    // Qt has taken its own options out; the program has none besides these.
    const QStringList rest = QApplication::arguments().mid(1);
    if (!rest.isEmpty()) {
        std::cerr << "tamarind: unknown argument '" << rest.first().toStdString()
                  << "' (try --help)\n";
        return 2;
    }

    shell::QtMessageBox messages;
    shell::SettingsStore store(messages);
    shell::StoreIntegerSettings integer_settings(store);
    tamarind::sound::SoundEffects sound;  // Sound/ in the working directory
    shell::AppHost host(sound, store);
    tamarind::core::Device device(host);
    tamarind::input::KeyBindings keys;
    tamarind::window::MainWindow window(device, keys);
    window.setWindowTitle(QString::fromUtf8(shell::kApplicationTitle));

    // The main window's creation, in its order.
    window.set_fullscreen(store.read_boolean(shell::kFullscreenMode, true));
    const std::filesystem::path executable = QApplication::applicationFilePath().toStdString();
    const tamarind::skin::LayoutOutcome layout =
        window.lay_out(tamarind::skin::config_path_for(executable));
    switch (layout.status) {
        case tamarind::skin::LayoutOutcome::Status::ConfigMissing:
            messages.show_error(layout.message);
            return 1;
        case tamarind::skin::LayoutOutcome::Status::Failed:
            // What the pass loaded before the error stays; the device is usable.
            messages.show_error(layout.message);
            break;
        case tamarind::skin::LayoutOutcome::Status::Done:
            break;
    }
    keys.set_up(integer_settings);
    window.update_hints();
    device.set_high_scores(store.read_integer(shell::kHiScore1, 0),
                           store.read_integer(shell::kHiScore2, 0));
    device.clear_held_flags();

    // The play action, with sound on the system's default output.
    sound.set_enabled(true);
    const tamarind::sound::StartUpResult started =
        sound.start_up(tamarind::sound::OutputType::DirectSound);
    if (!started.ok) {
        std::cerr << "tamarind: " << started.message << '\n';
        shell::QtMessageBox(QString::fromUtf8(shell::kErrorTitle))
            .show_error(shell::kSoundFolderMessage);
        return 1;
    }
    device.start();
    window.centre_on_screen();
    window.show();
    window.clock().start();
    window.device_changed();

    // Closing the window ends the loop; the sound layer and the store shut
    // down as their objects go.
    return QApplication::exec();
}
