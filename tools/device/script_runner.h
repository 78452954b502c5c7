#pragma once

// The script interpreter of tamarind-device: one command per line (see
// script/script_step.h), run against one device on its virtual clock. The
// program feeds it standard input; tests feed it strings.
//
// The first faulty line stops the run with "line N: <what is wrong>";
// a second play is one, and so is a state line whose expected state is not
// the device's.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "core/device.h"
#include "script/script_step.h"
#include "tools/device/driver_host.h"

namespace tamarind::driver {

inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptError = 2;
inline constexpr int kExitReadError = 1;     // the input stream failed, not the script
inline constexpr int kExitStateDiffers = 3;  // a state line expected another state

using script::kMaxLineLength;
using script::kMaxWaitMs;
using script::quoted;

class ScriptRunner {
public:
    explicit ScriptRunner(std::int64_t seed = 1);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs every line of `in` until its end or the first error. Output lines
    // go to `out`, flushed one by one so that a program on the other end of
    // a pipe can answer them; the error goes to `err`. Returns kExitOk,
    // kExitScriptError, kExitStateDiffers, or kExitReadError (with nothing
    // written) when `in` failed.
    int run(std::istream& in, std::ostream& out, std::ostream& err);

    // Runs one line (without its line end); returns what is wrong with it,
    // or nothing when it ran.
    std::optional<std::string> run_line(std::string_view line, std::ostream& out);

    core::Device& device() { return m_device; }
    DriverHost& host() { return m_host; }

    // The output lines of face and state, as the commands print them.
    std::string face_line() const;
    std::string state_line() const;

    // Whether the last error was a state line that expected another state.
    bool state_differed() const { return m_state_differed; }

private:
    using Error = std::optional<std::string>;

    Error run_step(const script::Step& step, std::ostream& out);
    Error play();
    Error check_state(const std::string& expected);
    std::string sounds_line();
    std::string store_line();

    DriverHost m_host;
    core::Device m_device;
    std::uint64_t m_line = 0;                  // the line running now (0: run_line alone)
    std::optional<std::uint64_t> m_play_line;  // where the play action ran
    bool m_state_differed = false;
};

}  // namespace tamarind::driver
