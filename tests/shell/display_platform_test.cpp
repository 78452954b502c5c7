// The choice of display platform made before Qt starts.

#include "shell/display_platform.h"

#include <gtest/gtest.h>

namespace tamarind::shell {
namespace {

TEST(DisplayPlatform, ChoiceByEnvironment) {
    struct Case {
        DisplayEnvironment env;
        PlatformChoice choice;
    };
    const Case cases[] = {
        {{"", ":0", "", false}, PlatformChoice::AsGiven},
        {{"", "", "wayland-0", false}, PlatformChoice::AsGiven},
        // XWayland beside Wayland: the shaped, movable window needs X11.
        {{"", ":0", "wayland-0", false}, PlatformChoice::UseXcb},
        {{"", "", "", false}, PlatformChoice::NoDisplay},
        // The user's choice stands, even without a display (offscreen, vnc).
        {{"wayland", ":0", "wayland-0", false}, PlatformChoice::AsGiven},
        {{"offscreen", "", "", false}, PlatformChoice::AsGiven},
        {{"", ":0", "wayland-0", true}, PlatformChoice::AsGiven},
        {{"", "", "", true}, PlatformChoice::AsGiven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.qt_qpa_platform + "|" + c.env.display + "|" + c.env.wayland_display +
                     (c.env.platform_argument ? "|-platform" : ""));
        EXPECT_EQ(choose_platform(c.env), c.choice);
    }
}

TEST(DisplayPlatform, PlatformArgumentInEitherSpelling) {
    EXPECT_TRUE(current_display_environment({"-platform", "offscreen"}).platform_argument);
    EXPECT_TRUE(current_display_environment({"--platform", "xcb"}).platform_argument);
    EXPECT_FALSE(current_display_environment({"--version"}).platform_argument);
}

}  // namespace
}  // namespace tamarind::shell
