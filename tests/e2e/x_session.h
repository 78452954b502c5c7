#pragma once

// What the end-to-end tests drive the real program with: child processes,
// a private Xvfb server on a free display, xdotool and screenshots.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tamarind::e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// This process's environment without the variables named in `drop` (the
// part before '=' of each entry), plus `add`.
inline std::vector<std::string> environment(const std::vector<std::string>& drop,
                                            const std::vector<std::string>& add) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool dropped = false;
        for (const std::string& d : drop) dropped |= name == d;
        if (!dropped) env.push_back(entry);
    }
    env.insert(env.end(), add.begin(), add.end());
    return env;
}

struct SpawnOptions {
    std::vector<std::string> env = environment({}, {});
    std::filesystem::path working_dir;  // empty: this process's
    // Folders entered one after the other after working_dir, each by a
    // relative name: a path longer than one call takes can be reached so.
    std::vector<std::string> then_into;
    std::filesystem::path out_file;  // standard output and error; empty: /dev/null
    bool capture_stdout = false;     // a pipe read by Process::read_all
};

// A child process, killed and reaped at the latest when the object goes.
class Process {
public:
    Process(std::vector<std::string> argv, const SpawnOptions& options = {}) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out =
            options.out_file.empty() ? std::string("/dev/null") : options.out_file.string();
        int pipe_fds[2] = {-1, -1};
        if (options.capture_stdout) {
            if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
            posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (!options.working_dir.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, options.working_dir.c_str());
        }
        for (const std::string& folder : options.then_into) {
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        }
        std::vector<std::string> env = options.env;
        const auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> p;
            for (std::string& t : texts) p.push_back(t.data());
            p.push_back(nullptr);
            return p;
        };
        auto argv_p = pointers(argv);
        auto env_p = pointers(env);
        const int rc =
            posix_spawnp(&m_pid, argv_p[0], &actions, nullptr, argv_p.data(), env_p.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
        m_out = pipe_fds[0];
        if (rc != 0) {
            m_pid = -1;
            throw std::runtime_error("cannot start " + argv.front());
        }
    }
    ~Process() {
        kill();
        if (m_out >= 0) ::close(m_out);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }

    // The exit status once the process has ended, within `timeout`; -1 for
    // an end by a signal.
    std::optional<int> wait_for_exit(Clock::duration timeout) {
        if (m_status) return m_status;
        const auto deadline = Clock::now() + timeout;
        while (m_pid > 0) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (Clock::now() >= deadline) break;
            std::this_thread::sleep_for(20ms);
        }
        return m_status;
    }

    bool running() { return !wait_for_exit(0ms); }

    std::string read_all() {
        std::string text;
        char buffer[65536];
        ssize_t n = 0;
        while (m_out >= 0 && (n = ::read(m_out, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }

    // SIGTERM, then SIGKILL if it lingers; always reaped.
    void kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        if (wait_for_exit(2s)) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::optional<int> m_status;
};

struct Output {
    int status = -1;
    std::string out;
};

// Runs a short command to its end, standard output captured.
inline Output run(std::vector<std::string> argv, SpawnOptions options = {}) {
    options.capture_stdout = true;
    Process p(std::move(argv), options);
    Output r;
    r.out = p.read_all();
    r.status = p.wait_for_exit(30s).value_or(-1);
    return r;
}

// An Xvfb server of its own on the first free display from :90 upwards,
// kept as it is between clients, stopped when the object goes; its screen
// kWidth x kHeight unless told otherwise.
class XServer {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    explicit XServer(int width = kWidth, int height = kHeight) {
        for (int n = 90; n < 160 && !m_server; ++n) {
            if (std::filesystem::exists(lock_file(n)) || std::filesystem::exists(socket(n)))
                continue;
            auto server = std::make_unique<Process>(std::vector<std::string>{
                "Xvfb", ":" + std::to_string(n), "-screen", "0",
                std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                // By default the server resets when its last client goes,
                // between two tests, and refuses the next one meanwhile.
                "-noreset"});
            if (came_up(*server, n)) {
                m_server = std::move(server);
                m_display = ":" + std::to_string(n);
            }
        }
        if (!m_server) throw std::runtime_error("no Xvfb server could be started");
    }

    const std::string& display() const { return m_display; }

private:
    static std::string lock_file(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }
    static std::string socket(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }

    // Up when the socket exists and the lock names this server: another one
    // may have taken the display at the same moment.
    static bool came_up(Process& server, int n) {
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline && server.running()) {
            if (std::filesystem::exists(socket(n))) {
                std::ifstream lock(lock_file(n));
                pid_t owner = 0;
                if (lock >> owner && owner == server.pid()) return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::unique_ptr<Process> m_server;
    std::string m_display;
};

// Debian's openbox with its stock settings (Alt+F4 closes, new windows
// take the focus) managing a display, stopped when the object goes. Up
// once it answers as the window manager (wmctrl -m).
class WindowManager {
public:
    explicit WindowManager(const std::string& display) {
        SpawnOptions options;
        options.env = environment({"DISPLAY", "XDG_CONFIG_HOME"},
                                  {"DISPLAY=" + display, "XDG_CONFIG_HOME=/nonexistent"});
        // Started again should it end at once: a server that has only just
        // come up may not take its first client yet.
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            if (!m_wm || !m_wm->running()) {
                m_wm = std::make_unique<Process>(
                    std::vector<std::string>{"openbox", "--sm-disable"}, options);
            }
            if (run({"wmctrl", "-m"}, options).status == 0) return;
            std::this_thread::sleep_for(50ms);
        }
        throw std::runtime_error("openbox did not come up on " + display);
    }

private:
    std::unique_ptr<Process> m_wm;
};

// The whole screen as a picture.
inline QImage screenshot(const std::string& display) {
    SpawnOptions options;
    options.env = environment({"DISPLAY"}, {"DISPLAY=" + display});
    const Output r = run({"import", "-window", "root", "ppm:-"}, options);
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(r.out.data()), static_cast<int>(r.out.size()),
                       "PPM");
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace tamarind::e2e
