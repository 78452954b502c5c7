#pragma once

// Which display platform Qt is to use, decided before the application
// object exists, and what the program says when that platform cannot start
// (Qt itself would abort with advice to reinstall).
//
// Wayland lets a program neither shape its window with a mask nor place or
// move it, so in a session that offers both Wayland and X11 (XWayland) the
// program runs on X11, unless the user has chosen a platform.

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

namespace tamarind::shell {

struct DisplayEnvironment {
    std::string qt_qpa_platform;     // QT_QPA_PLATFORM; empty when unset
    std::string display;             // DISPLAY
    std::string wayland_display;     // WAYLAND_DISPLAY
    bool platform_argument = false;  // -platform on the command line
    std::string platform_name;       // the name after -platform
    std::string wayland_socket;      // WAYLAND_SOCKET: a connection handed over
    std::string runtime_dir;         // XDG_RUNTIME_DIR, where Wayland's sockets are
};

enum class PlatformChoice {
    AsGiven,    // leave the choice to Qt and the user
    UseXcb,     // set QT_QPA_PLATFORM=xcb
    NoDisplay,  // nothing to show a window on: say so and stop
};

PlatformChoice choose_platform(const DisplayEnvironment& env);

// The environment of this process and its arguments (argv[1..]).
DisplayEnvironment current_display_environment(const std::vector<std::string_view>& args);

inline constexpr std::string_view kNoDisplayMessage =
    "tamarind: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";

// Where the choice leaves Qt to Wayland alone (no DISPLAY, or the Wayland
// platform named), the compositor's socket is tried first: a socket that
// takes no connection gives the line that says so, before Qt and Wayland's
// client library would print their own. Empty when it answers, or when
// Wayland is not the platform.
std::string wayland_problem(const DisplayEnvironment& env, PlatformChoice choice);

// The one line for a display platform that did not start, from what Qt
// said while it tried (`qt_messages`, one text each): the X display or the
// Wayland socket it could not reach, or the platform it has no plugin for,
// and what to do about it.
std::string platform_failure_message(const DisplayEnvironment& env,
                                     const std::vector<std::string>& qt_messages);

// Lives while the application object is made. Qt's messages are held back
// meanwhile; when the platform fails, platform_failure_message() goes to
// standard error and the program ends with status 1, in place of Qt's
// abort. Once the platform is up the held messages go out as Qt would have
// printed them.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(DisplayEnvironment env);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    QtMessageHandler m_previous;
};

}  // namespace tamarind::shell
