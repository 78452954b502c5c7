// The choice of display platform made before Qt starts.

#include "shell/display_platform.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "tests/common/temp_dir.h"

namespace tamarind::shell {
namespace {

// Covers the decisions around Qt's start that depend on the display: choose_platform picks a
// platform from the environment, wayland_problem tries the Wayland socket before Qt does, and
// platform_failure_message turns what Qt printed into one line. Most tests build a
// DisplayEnvironment by hand with this helper, so their results do not depend on the desktop they
// run on. An empty string stands for a variable that is not set. The socket test passes the result
// of choose_platform on to wayland_problem, so a change to the choice can show up there too.
DisplayEnvironment environment(std::string display, std::string wayland, std::string platform,
                               std::string runtime_dir = "", bool platform_argument = false) {
    DisplayEnvironment env;
    env.display = std::move(display);
    env.wayland_display = std::move(wayland);
    env.qt_qpa_platform = std::move(platform);
    env.runtime_dir = std::move(runtime_dir);
    env.platform_argument = platform_argument;
    return env;
}

TEST(DisplayPlatform, ChoiceByEnvironment) {
    struct Case {
        DisplayEnvironment env;
        PlatformChoice choice;
    };
    // X11 is forced only when both displays are set and the user has named no platform. With one
    // display Qt is left to itself, and with none the answer is NoDisplay, unless a platform was
    // named by variable or argument.
    const Case cases[] = {
        {environment(":0", "", ""), PlatformChoice::AsGiven},
        {environment("", "wayland-0", ""), PlatformChoice::AsGiven},
        // XWayland beside Wayland: the shaped, movable window needs X11.
        {environment(":0", "wayland-0", ""), PlatformChoice::UseXcb},
        {environment("", "", ""), PlatformChoice::NoDisplay},
        // The user's choice stands, even without a display (offscreen, vnc).
        {environment(":0", "wayland-0", "wayland"), PlatformChoice::AsGiven},
        {environment("", "", "offscreen"), PlatformChoice::AsGiven},
        {environment(":0", "wayland-0", "", "", true), PlatformChoice::AsGiven},
        {environment("", "", "", "", true), PlatformChoice::AsGiven},
    };
    for (const Case& c : cases) {
        // The trace joins the fields that tell the rows apart; without the last part, the rows
        // that differ only in platform_argument would print alike.
        SCOPED_TRACE(c.env.qt_qpa_platform + "|" + c.env.display + "|" + c.env.wayland_display +
                     (c.env.platform_argument ? "|-platform" : ""));
        EXPECT_EQ(choose_platform(c.env), c.choice);
    }
}

TEST(DisplayPlatform, PlatformArgumentInEitherSpelling) {
    // Only fields that the arguments decide are checked, since the rest may vary with the machine
    // running the test.
    EXPECT_TRUE(current_display_environment({"-platform", "offscreen"}).platform_argument);
    EXPECT_EQ(current_display_environment({"--platform", "xcb"}).platform_name, "xcb");
    EXPECT_FALSE(current_display_environment({"--version"}).platform_argument);
}

// What Qt 6 says, message by message, when no platform starts.
const std::string kGaveUp =
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
    "minimal, offscreen, xcb, wayland.";

TEST(DisplayPlatform, OneLineNamesTheDisplayOrPlatformTried) {
    struct Case {
        DisplayEnvironment env;
        std::vector<std::string> qt_said;
        std::string starts;
    };
    // Each row gives Qt's messages in the order they were printed. In the Wayland row the later
    // X11 complaint names no display, so the line must name 'gone' and the path made from
    // /run/user/7 and that name. In the nosuch row the list of platforms is taken out of kGaveUp,
    // and in the vnc row the plugin's own message becomes the reason in brackets.
    const Case cases[] = {
        {environment(":99", "", "", ""),
         {"could not connect to display :99",
          "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.",
          kGaveUp},
         "tamarind: cannot connect to the X display ':99'"},
        // Qt tries Wayland and then X11; only the Wayland display was set.
        {environment("", "gone", "", "/run/user/7"),
         {"Failed to create wl_display (No such file or directory)",
          "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.",
          "could not connect to display ",
          "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.",
          kGaveUp},
         "tamarind: cannot connect to the Wayland display 'gone' (nothing answers at "
         "/run/user/7/gone)"},
        {environment(":0", "", "nosuch", ""),
         {"Could not find the Qt platform plugin \"nosuch\" in \"\"", kGaveUp},
         "tamarind: Qt has no display platform 'nosuch' here; name one of these with -platform "
         "or QT_QPA_PLATFORM: minimal, offscreen, xcb, wayland"},
        {environment(":0", "", "vnc", ""),
         {"Could not load the Qt platform plugin \"vnc\" in \"\" even though it was found.",
          "QVncServer: unable to listen", kGaveUp},
         "tamarind: the display platform 'vnc' did not start (QVncServer: unable to listen)"},
    };
    for (const Case& c : cases) {
        const std::string line = platform_failure_message(c.env, c.qt_said);
        // rfind with position 0 can match only at the very start, so this is a prefix test, and
        // the line may go on after the expected text.
        EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // Leaving out the first letter catches the word with a capital or without. kGaveUp holds
        // both this advice and line breaks, so copying it whole would fail here and in the check
        // above.
        EXPECT_EQ(line.find("einstall"), std::string::npos) << line;
    }
}

// A socket that takes connections, as a compositor's does.
class Listening {
public:
    // Nothing ever calls accept: once listen has been called, the kernel completes a connection by
    // itself and holds it in the queue, which is enough for a probe that only connects.
    explicit Listening(const std::filesystem::path& path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and at most one byte less than the array is copied, so the
        // path stays terminated; a longer one would be cut short.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_fd, 4), 0);
    }
    ~Listening() { ::close(m_fd); }

private:
    int m_fd;
};

TEST(DisplayPlatform, AWaylandSocketIsTriedBeforeQtWhenWaylandIsThePlatform) {
    testing::TempDir runtime;
    // bind creates the socket file, so the folder has to exist first. The object must also live
    // until the loop ends, since a socket file whose listener has closed refuses connections.
    const Listening compositor(runtime.path() / "wayland-1");
    runtime.write("stale", "");  // a file, as a compositor that died may leave
    const std::string dir = runtime.path().string();
    struct Case {
        DisplayEnvironment env;
        bool problem;
    };
    // An absolute display name is used as it is, which is why the second row works with /elsewhere
    // as its folder. The wayland row sets no display name, so wayland-0 is looked for, and only
    // wayland-1 exists in the folder.
    const Case cases[] = {
        {environment("", "wayland-1", "", dir), false},
        {environment("", dir + "/wayland-1", "", "/elsewhere"), false},
        {environment("", "stale", "", dir), true},
        {environment("", "missing", "", dir), true},
        {environment("", "wayland-1", "", ""), true},   // no runtime folder to find it in
        {environment(":0", "", "wayland", dir), true},  // wayland-0 by default
        // Not Wayland's turn: X11, another platform, or a list Qt works through.
        {environment(":0", "missing", "", dir), false},
        {environment("", "missing", "xcb", dir), false},
        {environment("", "missing", "wayland;xcb", dir), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.display + "|" + c.env.wayland_display + "|" + c.env.qt_qpa_platform);
        // The choice comes from the same environment: with :0 and missing both set it is UseXcb,
        // so the dead Wayland name is not reported.
        const std::string line = wayland_problem(c.env, choose_platform(c.env));
        EXPECT_EQ(!line.empty(), c.problem) << line;
    }
}

}  // namespace
}  // namespace tamarind::shell
