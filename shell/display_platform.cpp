#include "shell/display_platform.h"

#include <QMessageLogContext>
#include <QString>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <utility>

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

struct TriedPlugin {
    std::string name;
    bool missing;  // not installed, rather than failed to start
};

// The plugins Qt tried, in its order, from its reports on each:
// 'Could not find the Qt platform plugin "x" ...' (not installed) and
// 'Could not load the Qt platform plugin "x" ... even though it was found.'
std::vector<TriedPlugin> tried_plugins(const std::vector<std::string>& messages) {
    constexpr std::string_view kPlugin = "Qt platform plugin \"";
    std::vector<TriedPlugin> tried;
    for (const std::string& m : messages) {
        const auto plugin = m.find(kPlugin);
        if (plugin == std::string::npos) continue;
        const auto start = plugin + kPlugin.size();
        const auto end = m.find('"', start);
        if (end == std::string::npos) continue;
        tried.push_back(
            {m.substr(start, end - start), m.find("Could not find") != std::string::npos});
    }
    return tried;
}

// The plugins Qt has here, as its last words list them.
std::string available_plugins(const std::vector<std::string>& messages) {
    constexpr std::string_view kList = "Available platform plugins are: ";
    for (const std::string& m : messages) {
        const auto at = m.find(kList);
        if (at == std::string::npos) continue;
        std::string list = m.substr(at + kList.size());
        while (!list.empty() && (list.back() == '.' || list.back() == '\n')) list.pop_back();
        return list;
    }
    return {};
}

// What Qt said last about why, its own closing words left out.
std::string last_reason(const std::vector<std::string>& messages) {
    for (auto m = messages.rbegin(); m != messages.rend(); ++m) {
        if (m->find("Qt platform plugin") == std::string::npos &&
            m->find('\n') == std::string::npos)
            return *m;
    }
    return {};
}

constexpr std::string_view kWhatToDo =
    "start the program from a terminal of the running desktop, or set ";

std::string x_message(const DisplayEnvironment& env) {
    if (env.display.empty()) {
        return "tamarind: the platform 'xcb' needs an X display, and DISPLAY is not set; " +
               std::string(kWhatToDo) + "DISPLAY to the desktop's display";
    }
    return "tamarind: cannot connect to the X display '" + env.display +
           "': no X server answers there, or it does not let this program in; " +
           std::string(kWhatToDo) + "DISPLAY (and XAUTHORITY) to the desktop's";
}

// The compositor's socket as Wayland's client library looks for it; empty
// when it cannot know (no XDG_RUNTIME_DIR for a relative name).
std::string wayland_socket_name(const DisplayEnvironment& env) {
    return env.wayland_display.empty() ? "wayland-0" : env.wayland_display;
}

std::string wayland_socket_path(const DisplayEnvironment& env) {
    const std::string name = wayland_socket_name(env);
    if (name.starts_with('/')) return name;
    return env.runtime_dir.empty() ? std::string() : env.runtime_dir + "/" + name;
}

std::string wayland_message(const DisplayEnvironment& env) {
    const std::string name = wayland_socket_name(env);
    const std::string path = wayland_socket_path(env);
    const std::string where = path.empty() ? "XDG_RUNTIME_DIR, the folder of its socket, is not set"
                                           : "nothing answers at " + path;
    return "tamarind: cannot connect to the Wayland display '" + name + "' (" + where + "); " +
           std::string(kWhatToDo) + "WAYLAND_DISPLAY to the compositor's socket";
}

// Whether a compositor takes a connection at `path`.
bool answers(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return true;
#else
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;  // no verdict: leave it to Qt
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
#endif
}

}  // namespace

std::string wayland_problem(const DisplayEnvironment& env, PlatformChoice choice) {
    if (choice != PlatformChoice::AsGiven || !env.wayland_socket.empty()) return {};
    const std::string& named = env.platform_argument ? env.platform_name : env.qt_qpa_platform;
    const bool wayland = named.empty()
                             ? env.display.empty() && !env.wayland_display.empty()
                             : named.starts_with("wayland") && named.find(';') == std::string::npos;
    if (!wayland) return {};
    const std::string path = wayland_socket_path(env);
    return !path.empty() && answers(path) ? std::string() : wayland_message(env);
}

DisplayEnvironment current_display_environment(const std::vector<std::string_view>& args) {
    DisplayEnvironment env;
    env.qt_qpa_platform = variable("QT_QPA_PLATFORM");
    env.display = variable("DISPLAY");
    env.wayland_display = variable("WAYLAND_DISPLAY");
    env.wayland_socket = variable("WAYLAND_SOCKET");
    env.runtime_dir = variable("XDG_RUNTIME_DIR");
    // Qt reads "--platform" as "-platform".
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "-platform" && args[i] != "--platform") continue;
        env.platform_argument = true;
        if (i + 1 < args.size()) env.platform_name = std::string(args[i + 1]);
    }
    return env;
}

std::string platform_failure_message(const DisplayEnvironment& env,
                                     const std::vector<std::string>& qt_messages) {
    const std::vector<TriedPlugin> tried = tried_plugins(qt_messages);
    const auto failed = [&tried](std::string_view prefix) {
        for (const TriedPlugin& p : tried) {
            if (!p.missing && p.name.starts_with(prefix)) return true;
        }
        return false;
    };
    // Qt tries Wayland and X11 in turn: name the display that was set.
    if (failed("xcb") && !env.display.empty()) return x_message(env);
    if (failed("wayland")) return wayland_message(env);
    if (failed("xcb")) return x_message(env);

    const std::string available = available_plugins(qt_messages);
    const std::string choose = "name one of these with -platform or QT_QPA_PLATFORM: " +
                               (available.empty() ? std::string("(Qt lists none)") : available);
    for (const TriedPlugin& p : tried) {
        if (p.missing)
            return "tamarind: Qt has no display platform '" + p.name + "' here; " + choose;
    }
    std::string name = !env.platform_name.empty() ? env.platform_name : env.qt_qpa_platform;
    if (name.empty() && !tried.empty()) name = tried.front().name;
    const std::string reason = last_reason(qt_messages);
    return "tamarind: the display platform '" + (name.empty() ? "(Qt's default)" : name) +
           "' did not start" + (reason.empty() ? "" : " (" + reason + ")") + "; " + choose;
}

namespace {

// What the guard holds while the application object is made. Qt may write
// from any thread, so it is locked.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
struct Held {
    std::mutex mutex;
    DisplayEnvironment env;
    std::vector<HeldMessage> messages;
};
Held& held() {
    static Held instance;
    return instance;
}

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.messages.push_back({type, context.category ? context.category : "", text});
    if (type != QtFatalMsg) return;
    // Qt gives up on every platform it tried: say why in one line and end
    // here, before Qt's abort.
    std::vector<std::string> texts;
    for (const HeldMessage& m : h.messages) texts.push_back(m.text.toStdString());
    std::cerr << platform_failure_message(h.env, texts) << std::endl;
    std::_Exit(1);
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(DisplayEnvironment env) {
    {
        const std::lock_guard lock(held().mutex);
        held().env = std::move(env);
        held().messages.clear();
    }
    m_previous = qInstallMessageHandler(hold_message);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(m_previous);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(held().mutex);
        messages = std::exchange(held().messages, {});
    }
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         m.category.empty() ? nullptr : m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

}  // namespace tamarind::shell
