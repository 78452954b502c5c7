#pragma once

// Which display platform Qt is to use, decided before the application
// object exists (Qt aborts when it finds no display).
//
// Wayland lets a program neither shape its window with a mask nor place or
// move it, so in a session that offers both Wayland and X11 (XWayland) the
// program runs on X11, unless the user has chosen a platform.

#include <string>
#include <string_view>
#include <vector>

namespace tamarind::shell {

struct DisplayEnvironment {
    std::string qt_qpa_platform;     // QT_QPA_PLATFORM; empty when unset
    std::string display;             // DISPLAY
    std::string wayland_display;     // WAYLAND_DISPLAY
    bool platform_argument = false;  // -platform on the command line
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

}  // namespace tamarind::shell
