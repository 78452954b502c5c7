#pragma once

// The script interpreter of tamarind-device: one command per line, run
// against one device on its virtual clock. The program feeds it standard
// input; tests feed it strings.
//
//   seed N | clock YYYY-MM-DD HH:MM | hiscore A|B N | play
//   down B | up B | press B   (B: GAME_A GAME_B TIME LEFT RIGHT)
//   wait MS | face | state | sounds | store
//
// Blank lines and lines whose first non-blank character is '#' are skipped.
// The first faulty line stops the run with "line N: <what is wrong>";
// a second play is one.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/device.h"
#include "tools/device/driver_host.h"

namespace tamarind::driver {

inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptError = 2;
inline constexpr int kExitReadError = 1;  // the input stream failed, not the script

// One wait may advance the clock by at most this much (about 24.8 days);
// longer spans take several waits.
inline constexpr std::int64_t kMaxWaitMs = 2'147'483'647;

// Longer lines are an error rather than an unbounded read.
inline constexpr std::size_t kMaxLineLength = 4096;

class ScriptRunner {
public:
    explicit ScriptRunner(std::int64_t seed = 1);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs every line of `in` until its end or the first error. Output lines
    // go to `out`, flushed one by one so that a program on the other end of
    // a pipe can answer them; the error goes to `err`. Returns kExitOk,
    // kExitScriptError, or kExitReadError (with nothing written) when `in`
    // failed.
    int run(std::istream& in, std::ostream& out, std::ostream& err);

    // Runs one line (without its line end); returns what is wrong with it,
    // or nothing when it ran.
    std::optional<std::string> run_line(std::string_view line, std::ostream& out);

    core::Device& device() { return m_device; }
    DriverHost& host() { return m_host; }

    // The output lines of face and state, as the commands print them.
    std::string face_line() const;
    std::string state_line() const;

private:
    using Args = std::span<const std::string_view>;
    using Error = std::optional<std::string>;
    struct Command;
    static const Command* find_command(std::string_view name);

    Error cmd_seed(Args args, std::ostream& out);
    Error cmd_clock(Args args, std::ostream& out);
    Error cmd_hiscore(Args args, std::ostream& out);
    Error cmd_play(Args args, std::ostream& out);
    Error cmd_down(Args args, std::ostream& out);
    Error cmd_up(Args args, std::ostream& out);
    Error cmd_press(Args args, std::ostream& out);
    Error cmd_wait(Args args, std::ostream& out);
    Error cmd_face(Args args, std::ostream& out);
    Error cmd_state(Args args, std::ostream& out);
    Error cmd_sounds(Args args, std::ostream& out);
    Error cmd_store(Args args, std::ostream& out);

    DriverHost m_host;
    core::Device m_device;
    std::uint64_t m_line = 0;                  // the line running now (0: run_line alone)
    std::optional<std::uint64_t> m_play_line;  // where the play action ran
};

// Makes a word from the script safe to quote in a message: printable ASCII
// stays, every other byte becomes \xNN, and a long word is cut short.
std::string quoted(std::string_view word);

}  // namespace tamarind::driver
