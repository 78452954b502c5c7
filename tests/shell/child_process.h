/*
 * Starts a program with posix_spawn and talks to it through two pipes, one for each direction. The
 * constructor keeps the parent's ends, which send and the read methods then use. kill ends the
 * child but leaves the pipes open, so output already written can still be read; the destructor
 * kills first and then closes them.
 */
#pragma once

// A helper program run as a child process with pipes to its stdin and
// stdout; killed and reaped at the latest when the object goes.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tamarind::shell::testing {

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extra_env) {
        int to_child[2];
        int from_child[2];
        if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 makes copies without the close-on-exec flag, so the child keeps the pipes only as
        // its stdin and stdout.
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);

        std::vector<std::string> argv_text{program};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        // The extra variables go before the inherited ones, so a search from the front meets them
        // first.
        std::vector<std::string> env_text = extra_env;
        for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
        // The pointers lead into the strings themselves, so both lists must stay unchanged until
        // posix_spawn returns.
        const auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> out;
            for (auto& t : texts) out.push_back(t.data());
            out.push_back(nullptr);
            return out;
        };
        auto argv = pointers(argv_text);
        auto envp = pointers(env_text);
        const int rc =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(to_child[0]);
        ::close(from_child[1]);
        m_in = to_child[1];
        m_out = from_child[0];
        if (rc != 0) {
            m_pid = -1;
            throw std::runtime_error("cannot start " + program);
        }
    }

    ~ChildProcess() {
        kill();
        if (m_in >= 0) ::close(m_in);
        if (m_out >= 0) ::close(m_out);
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("child gone");
    }

    // One line of output; empty at end of file.
    std::string read_line() {
        std::string line;
        char c = 0;
        // Reading byte by byte takes nothing beyond the newline, which leaves later lines in the
        // pipe for the next call.
        while (::read(m_out, &c, 1) == 1) {
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    // Everything the child writes until it is gone.
    std::string read_rest() {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_out, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }

    // SIGKILL and reap, so that its process id is really free afterwards.
    void kill() {
        // Passing -1 to the system call would signal every process it may reach. The reset below
        // also turns a second call into a no-op.
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

}  // namespace tamarind::shell::testing
