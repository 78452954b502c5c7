// tamarind: the handheld simulator. Chooses the display platform, then hands
// over to the application, which creates the windows and runs the loop.

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "files/path_text.h"
#include "resources/app_icon.h"
#include "shell/app_info.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/display_platform.h"
#include "shell/first_frame_trace.h"
#include "shell/font_warm_up.h"
#include "shell/game_recorder.h"
#include "shell/game_replay.h"
#include "shell/home_folder.h"
#include "shell/parent_console.h"
#include "shell/qt_message_box.h"
#include "shell/settings_store.h"
#include "shell/skin_report.h"
#include "skin/skin_paths.h"
#include "tamarind_version.h"

namespace {

// The first part of the help; print_help() adds the folders, the settings file and kKeys after it.
constexpr std::string_view kUsage =
    R"(usage: tamarind [--help] [--version] [--skin FOLDER] [--watch]
                [--record FILE | --replay FILE] [Qt options such as -platform NAME]
       tamarind --check-skin [FOLDER]

Runs the Tamarind handheld simulator: a liquid-crystal game that doubles as
a clock. It can be started from any folder: whatever Config.ini names without
a folder is looked for beside Config.ini, never in the working directory.
--skin FOLDER reads Config.ini from FOLDER instead of the program's folder:
a skin of your own, started from a copy of the shipped one.
--check-skin [FOLDER] checks the skin in FOLDER (default: --skin's, else the
program's own) as the program loads it, without a window, and prints every
mistake at once as FOLDER/Config.ini:LINE: error|warning: ...; exit status 1
when there is an error. The program prints the same on standard error
whenever it loads the skin.
--watch lays the skin out again a quarter of a second after Config.ini or a
file or folder it names changes, the device running on; an edit that does
not load leaves the last good face, with a notice naming the problem (also
printed on standard error).
--record FILE writes the session into FILE as it is played, a script for
tamarind-device: `tamarind-device < FILE` plays the same games again and
checks that each game over comes out the same.
--replay FILE plays such a script (or one of your own) in the window in
real time, the buttons pressed on the face; keys and the pointer do nothing
but Esc until its end, then play goes on as usual.
)";

// The raw string opens with a line break, which leaves a blank line between the settings row and
// the keys.
constexpr std::string_view kKeys = R"(
Keys (changeable in the settings): 1 GAME A, 2 GAME B, 3 TIME, Left, Right.
Fixed keys: F1 about, F2 Readme.txt, F3 Whatsnew.txt, F4 manual,
  F5 smaller, F6 larger: zoom 1x to 4x, in fullscreen also to fit (remembered),
  F7 mute or unmute the sound effects (remembered),
  F8 screenshot of the face into the pictures folder's Tamarind folder,
  F9 map of the skin's elements: each one outlined with its number, its hint
  naming its section, picture file and rectangle,
  F12 fullscreen or window, Esc exit.
Game controller: D-pad or left stick LEFT/RIGHT, A GAME A, B GAME B, X or Y TIME.
)";

// Where each thing is read from, with this program's own folders, written
// with the system's own separators.
void print_help(const std::filesystem::path& config_folder, const QString& settings_file) {
    std::string places =
        "\nRead from (FOLDER: " + tamarind::files::shown_path(config_folder) +
        "):\n"
        "  skin settings          FOLDER/Config.ini\n"
        "  skin and manual pages  the folders Config.ini names; relative ones in FOLDER\n"
        "                         (by default Graphics/Skin, Graphics/Backdrops and\n"
        "                         Graphics/Manual)\n"
        "  sound effects          FOLDER/Sound/*.wav\n"
        "  documents              FOLDER/Readme.txt, FOLDER/Whatsnew.txt\n";
#ifdef _WIN32
    std::replace(places.begin(), places.end(), '/', '\\');
#endif
    std::cout << kUsage << places << "  settings, high scores  "
              << (settings_file.isEmpty() ? "not stored: there is no home folder"
                                          : QDir::toNativeSeparators(settings_file).toStdString())
              << '\n'
              << kKeys;
}

// The program's own folder, from the system: empty, with `problem` saying
// why, when the system cannot give it (a path longer than it takes).
std::filesystem::path own_folder(std::string& problem) {
    // With an error_code the failure comes back as a value, and the caller decides whether it goes
    // to the terminal or into a message box.
    std::error_code error;
    const std::filesystem::path program = tamarind::files::program_file(error);
    if (!error) return tamarind::shell::config_folder_of(program);
    problem = "Tamarind cannot tell which folder it was started from (" + error.message() +
              "), so it cannot find its Config.ini.";
    return {};
}

// A folder named on the command line, made absolute: empty, with `problem`
// saying why, when it cannot be (a working folder longer than the system
// takes).
std::filesystem::path given_folder(const std::filesystem::path& given, std::string& problem) {
    std::error_code error;
    // Nothing here checks that the folder exists; for --skin, main() does so later by opening its
    // Config.ini.
    const std::filesystem::path folder = std::filesystem::absolute(given, error);
    // Tidied as text, without following links: ../skins/./mine given in /home/u becomes
    // /home/skins/mine.
    if (!error) return folder.lexically_normal();
    problem = "Tamarind cannot use the folder " + tamarind::files::shown_path(given) + " (" +
              error.message() + ").";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    namespace shell = tamarind::shell;
    shell::attach_parent_console();
#ifndef _WIN32
    // Done before QApplication and the icon thread exist, because setenv must not run while
    // another thread reads the environment.
    shell::settle_home_environment();
#endif
    const std::vector<std::string> arguments = tamarind::files::program_arguments(argc, argv);
    // These views borrow their characters from arguments, which therefore has to stay alive and
    // unchanged while args is in use.
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const shell::ProgramOptions options = shell::parse_options(args);
    // Status 2 stands for a command line or replay script that cannot be used, status 1 for a
    // start that fails for another reason.
    if (!options.error.empty()) {
        std::cerr << "tamarind: " << options.error << " (try --help)\n";
        return 2;
    }
    // The folder Config.ini is read from: --skin's, or the program's own.
    std::string folder_problem;
    // Worked out even when --skin is given, since the skin check and the application both take it
    // besides the chosen folder.
    const std::filesystem::path own = own_folder(folder_problem);
    // Test folder.empty(), not folder_problem, to learn whether this failed: when own_folder()
    // fails but --skin's folder is good, folder_problem holds text although folder can be used.
    const std::filesystem::path folder =
        options.skin_folder ? given_folder(*options.skin_folder, folder_problem) : own;
    // Help, version and the skin check are answered before QApplication is built, so they work
    // without a display. Help is tested first and wins when --version is given too.
    if (options.help) {
        if (folder.empty()) {
            std::cerr << folder_problem << '\n';
            return 1;
        }
        // Gone again when this branch returns; Qt allows one application object at a time, and the
        // QApplication below is never reached from here.
        const QCoreApplication names(argc, argv);  // the settings' names; no display
        print_help(folder, QString::fromStdString(shell::SettingsLocation().name()));
        return 0;
    }
    if (options.version) {
        std::cout << "tamarind " << TAMARIND_VERSION_TEXT << '\n';
        return 0;
    }

    if (options.check_skin) {
        // No window, so Qt's options mean nothing here.
        if (!options.others.empty()) {
            std::cerr << "tamarind: unknown argument '" << options.others.front()
                      << "' (try --help)\n";
            return 2;
        }
        // The folder given to --check-skin comes before --skin's, and that before the program's
        // own: --skin a --check-skin b checks b, while --skin a --check-skin checks a.
        const std::filesystem::path checked =
            options.check_skin_folder ? given_folder(*options.check_skin_folder, folder_problem)
                                      : folder;
        if (checked.empty()) {
            std::cerr << folder_problem << '\n';
            return 1;
        }
        return shell::run_skin_check(checked, own, std::cout, std::cerr);
    }

    // Carries the replay script or the recorder, when one is asked for, to the application, which
    // takes it over by move at the end.
    shell::SessionRecording recording;
    if (options.replay_file) {
        std::string error;
        // Read before the display is looked at, so a bad script ends the program from the terminal
        // with no window opened.
        recording.replay = shell::read_replay_script(*options.replay_file, error);
        if (!recording.replay) {
            std::cerr << "tamarind: " << error << '\n';
            return 2;
        }
    }

    const shell::DisplayEnvironment display = shell::current_display_environment(args);
#ifndef _WIN32  // Windows always has its desktop
    const shell::PlatformChoice platform = shell::choose_platform(display);
    // An empty string means no problem; otherwise the start ends here, before Qt tries the
    // display.
    if (const std::string problem = shell::wayland_problem(display, platform); !problem.empty()) {
        std::cerr << problem << '\n';
        return 1;
    }
    switch (platform) {
        case shell::PlatformChoice::NoDisplay:
            std::cerr << shell::kNoDisplayMessage << '\n';
            return 1;
        case shell::PlatformChoice::UseXcb:
            // Qt reads this variable while QApplication is being constructed, so it must be set
            // before that. The 1 replaces a value already there.
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            break;
        case shell::PlatformChoice::AsGiven:
            break;
    }
#endif

    const shell::FontWarmUp fonts;
    // Held in an optional so that reset() can end the guard as soon as the QApplication
    // constructor returns, instead of at the end of main().
    std::optional<shell::PlatformStartGuard> platform_start(std::in_place, display);
    QApplication app(argc, argv);
    platform_start.reset();
    shell::FirstFrameTrace::install_if_asked();
    // Qt derives its default settings location and per-application folders from the application
    // and organisation names, so they are set before the application object below is built.
    QApplication::setApplicationName(QStringLiteral("Tamarind"));
    QApplication::setOrganizationName(QString::fromUtf8(shell::kOrganisation));
    QApplication::setApplicationVersion(QStringLiteral(TAMARIND_VERSION_TEXT));
    QApplication::setDesktopFileName(QString::fromUtf8(shell::kDesktopFileName));
    // The icon of the desktop entry stands for the program in task bars;
    // drawn on a thread of its own and set by the event loop, so that
    // drawing it never delays the start.
    const std::jthread icon([] {
        const QList<QImage> pictures = tamarind::resources::window_icon_pictures();
        // Queued to the thread qApp lives in, because QPixmap and the window icon belong to the
        // GUI thread; the QImage pictures can be drawn outside it. The pictures are captured by
        // value, as the thread may have ended by then.
        QMetaObject::invokeMethod(
            qApp,
            [pictures] {
                QIcon icon;
                for (const QImage& picture : pictures) icon.addPixmap(QPixmap::fromImage(picture));
                QApplication::setWindowIcon(icon);
            },
            Qt::QueuedConnection);
    });
    // Qt has taken its own options out; the program has none besides its own.
    std::vector<std::string> rest;
    // mid(1) leaves out the program's name. With tamarind -platform offscreen --watch, Qt keeps
    // the first two arguments for itself and rest holds --watch alone.
    for (const QString& arg : QApplication::arguments().mid(1)) rest.push_back(arg.toStdString());
    // This second parse serves just to find unknown arguments: the first one saw Qt's options as
    // well and could not tell them apart. The settings in use stay those of the first parse.
    const shell::ProgramOptions left =
        shell::parse_options(std::vector<std::string_view>(rest.begin(), rest.end()));
    if (!left.others.empty()) {
        std::cerr << "tamarind: unknown argument '" << left.others.front() << "' (try --help)\n";
        return 2;
    }

    // The folder's failure was known before the display was chosen, but a message box needs
    // QApplication, so it is reported here.
    if (folder.empty()) {
        shell::QtMessageBox().show_error(folder_problem);
        return 1;
    }
    if (options.skin_folder) {
        // A folder of the user's own: say which one holds no Config.ini.
        const std::filesystem::path config = tamarind::skin::config_path_in(folder);
        // A Config.ini that exists but cannot be opened for reading gets the same message as a
        // missing one. The stream is a temporary and closes at once.
        if (!tamarind::skin::file_exists(config) || !std::ifstream(config).is_open()) {
            shell::QtMessageBox().show_error(shell::skin_folder_message(folder));
            return 1;
        }
    }

    // Only the main window's close, Exit, Esc or a failed start end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (options.record_file) {
        std::string error;
        // Made after the folder checks, so a start that fails in them never constructs a recorder.
        // The constructor reports through error, which is why the pointer being set does not yet
        // mean success.
        recording.recorder = std::make_unique<shell::GameRecorder>(*options.record_file, error);
        if (!error.empty()) {
            std::cerr << "tamarind: " << error << '\n';
            return 1;
        }
    }
    // Declared last, so it is destroyed before the icon thread is joined and before app goes.
    // recording is moved from here and must not be used afterwards.
    shell::Application application(folder, std::move(recording), options.watch, own);
    return application.run();
}
