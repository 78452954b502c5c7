#pragma once

// A private PulseAudio for the tests: started here with one null sink in
// the sound library's format, reached through its own socket, stopped by
// its pid; and a recorder of what that sink plays (its monitor). The sink
// never rewinds: a sink that rewinds to mix in a new stream re-renders
// what its monitor has already passed on, and the recording would lose
// the first milliseconds of an effect that the sink itself plays.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tamarind::sound::testing {

// A program started with posix_spawn, its standard output going to
// `output` (or nowhere), ended with SIGTERM by its pid.
class Process {
public:
    Process(std::vector<std::string> args, const std::filesystem::path& output = "/dev/null") {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    void stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

inline bool program_installed(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        if (access((dirs.substr(at, end - at) + "/" + name).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

class PrivatePulse {
public:
    static constexpr const char* kSink = "effects";

    explicit PrivatePulse(const std::filesystem::path& dir)
        : m_dir(dir),
          m_socket(dir / "pulse.sock"),
          m_server({"env", "HOME=" + (dir / "home").string(), "pulseaudio", "-n", "--daemonize=no",
                    "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
                    "--log-target=file:" + (dir / "pulse.log").string(), "-L",
                    std::string("module-null-sink sink_name=") + kSink +
                        " format=s16le rate=44100 channels=1 norewinds=1",
                    "-L",
                    "module-native-protocol-unix auth-anonymous=1 socket=" + m_socket.string()}) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answers() && m_server.running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    bool ready() const { return m_server.running() && answers(); }
    std::string address() const { return "unix:" + m_socket.string(); }
    void stop() { m_server.stop(); }

    // Records the sink's monitor, 16-bit mono at 44.1 kHz, into `file`.
    std::unique_ptr<Process> record(const std::filesystem::path& file) const {
        return std::make_unique<Process>(
            std::vector<std::string>{
                "parec", "--server=" + address(), std::string("--device=") + kSink + ".monitor",
                "--format=s16le", "--rate=44100", "--channels=1", "--raw", "--latency-msec=10"},
            file);
    }

private:
    bool answers() const {
        const std::string command = "pactl --server=" + address() + " info >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_socket;
    Process m_server;
};

}  // namespace tamarind::sound::testing
