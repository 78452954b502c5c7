#include "shell/display_platform.h"

#include <cstdlib>

namespace tamarind::shell {

PlatformChoice choose_platform(const DisplayEnvironment& env) {
    // A platform named by the user may need no display at all (offscreen, vnc).
    if (!env.qt_qpa_platform.empty() || env.platform_argument) return PlatformChoice::AsGiven;
    const bool x11 = !env.display.empty();
    const bool wayland = !env.wayland_display.empty();
    if (!x11 && !wayland) return PlatformChoice::NoDisplay;
    if (x11 && wayland) return PlatformChoice::UseXcb;
    return PlatformChoice::AsGiven;
}

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

DisplayEnvironment current_display_environment(const std::vector<std::string_view>& args) {
    DisplayEnvironment env{variable("QT_QPA_PLATFORM"), variable("DISPLAY"),
                           variable("WAYLAND_DISPLAY")};
    // Qt reads "--platform" as "-platform".
    for (std::string_view arg : args) {
        if (arg == "-platform" || arg == "--platform") env.platform_argument = true;
    }
    return env;
}

}  // namespace tamarind::shell
