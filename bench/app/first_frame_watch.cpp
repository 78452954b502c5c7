// first-frame-watch: starts a program and reports when the X server first
// sees a painted frame of one of its windows, and the program's peak
// resident memory at that moment.
//
//   first-frame-watch PROGRAM [ARGS...]
//
// Watches the root window of $DISPLAY for new top-level windows and puts a
// DAMAGE object on each; the first damage to a mapped window is the first
// frame. The program is then stopped, its peak memory read from
// /proc/PID/status, and killed. Prints one line on standard output,
//   first-frame <ms since the fork> <peak KiB> <width>x<height>
// or "no-frame" when the program ends first or after 20 s. Exit status 0 either way, 2 on a usage error.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

namespace {

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long peak_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

pid_t start(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first-frame-watch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "first-frame-watch: cannot open the display\n");
        return 2;
    }
    xcb_prefetch_extension_data(x, &xcb_damage_id);
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first-frame-watch: the server has no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // in effect now

    const double started = now_ms();
    const pid_t pid = start(argv + 1);
    std::set<xcb_window_t> mapped;
    bool seen = false;
    const double deadline = started + 20000;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};

    bool ended = false;
    while (!seen && !ended && now_ms() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x)) break;
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
            poll(&fd, 1, 50);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Input-only windows refuse a damage object; the error is ignored.
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            xcb_damage_create(x, xcb_generate_id(x), e->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(x);
        } else if (type == XCB_MAP_NOTIFY) {
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
        } else if (type == XCB_UNMAP_NOTIFY) {
            mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (mapped.count(e->drawable) != 0) {
                const double at = now_ms();
                kill(pid, SIGSTOP);
                const long kib = peak_kib(pid);
                std::printf("first-frame %.2f %ld %dx%d\n", at - started, kib, e->geometry.width,
                            e->geometry.height);
                seen = true;
            }
        }
        free(event);
    }
    if (!seen) std::printf("no-frame\n");
    std::fflush(stdout);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(x);
    return 0;
}
