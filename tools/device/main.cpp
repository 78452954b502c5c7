// tamarind-device: runs the device from a script on standard input and
// prints what the script asks for. For testers, replays and bots.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

#include "shell/message_box.h"
#include "shell/settings_store.h"
#include "tools/device/script_runner.h"

namespace {

// Store failures go to standard error; the script goes on, as the program does.
class StderrMessages final : public tamarind::shell::ErrorMessageBox {
public:
    // Messages go to standard error so that a program reading standard output through a pipe meets
    // only the lines the script asked for.
    void show_error(const std::string& text) override {
        std::cerr << "tamarind-device: " << text << '\n';
    }
};

// Printed as it stands by --help. The exit statuses 2 and 3 named in it are plain text, so they
// must be kept in step with kExitScriptError and kExitStateDiffers.
constexpr std::string_view kUsage =
    R"(usage: tamarind-device [--seed N] [--store]

Runs the device from a script read on standard input, one command per line.
Blank lines and lines starting with '#' are skipped.

  seed N                   reseed the random source (default: the --seed value, 1)
  clock YYYY-MM-DD HH:MM[:SS[.mmm]]
                           set the local clock; it then runs with the virtual time
  hiscore A N | hiscore B N
                           set a high score as if read from the store at start
  play                     the start-up play action with sound on (all segments)
  down B | up B | press B  a button event; B is GAME_A, GAME_B, TIME, LEFT or RIGHT
  wait MS                  advance the virtual time, running every expiry due
  stall MS                 advance it as the program does after a stall: each
                           running timer that falls due expires once
  face                     print: face digits="DDDD" lit=NAME,...
  state                    print: state t=MS mode=N score=N ... lane1=... lane2=...
  state t=MS mode=N ...    the same, and check that it is what follows the word
  sounds                   print the samples played since the last sounds
  store                    print the settings written since the last store

With --store the high scores are read from the per-user settings store at
start ("HiScore1", "HiScore2") and every setting the device writes goes to
it, as in the program; without it no file is touched.

A faulty line stops the script with "line N: ..." on standard error, exit status 2;
a state line that expected another state stops it with exit status 3.
`tamarind --record FILE` writes a session as such a script.
)";

// Returns the status as well as printing, so that main can report and leave in one statement. The
// view may point into a temporary string built in the call, which lives until the call returns.
int usage_error(std::string_view what) {
    std::cerr << "tamarind-device: " << what << " (try --help)\n";
    return tamarind::driver::kExitScriptError;
}

}  // namespace

int main(int argc, char** argv) {
    // This must come before any input or output. From here on the C++ streams keep their own
    // buffers, so C stdio calls must not be mixed in.
    std::ios::sync_with_stdio(false);
    // Left empty until --seed is read, which lets a second --seed be refused even when the first
    // one gave the default value 1.
    std::optional<std::int64_t> seed;
    bool use_store = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Arguments are taken from left to right, so --help wins over whatever follows it, but a
        // bad argument before it is reported first.
        if (arg == "--help") {
            std::cout << kUsage;
            // The flush forces the text out now, so a failed write shows in the exit status.
            return std::cout.flush() ? tamarind::driver::kExitOk : 1;
        }
        if (arg == "--store") {
            use_store = true;
            continue;
        }
        if (arg != "--seed") {
            return usage_error("unknown argument " + tamarind::driver::quoted(arg));
        }
        if (seed) return usage_error("--seed given twice");
        // The increment steps onto the value, and the loop's own increment then passes it. The
        // test must come before argv[i] is read, because argv[argc] is a null pointer.
        if (++i == argc) return usage_error("--seed needs a number");
        const std::string_view value = argv[i];
        std::int64_t n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars stops at the first character it cannot use: "12x" yields 12 with end at the
        // x, so end must be compared too. A number beyond 64 bits is reported through ec.
        if (value.empty() || ec != std::errc{} || end != value.data() + value.size()) {
            return usage_error("bad seed " + tamarind::driver::quoted(value) +
                               " (expected an integer -9223372036854775808..9223372036854775807)");
        }
        seed = n;
    }

    tamarind::driver::ScriptRunner runner(seed.value_or(1));
    StderrMessages messages;
    std::optional<tamarind::shell::SettingsStore> store;
    if (use_store) {
        store.emplace(messages);
        // The stored scores go in before the first line runs, so the script starts from them, and
        // before the writer is attached below.
        runner.device().set_high_scores(store->read_integer(tamarind::shell::kHiScore1, 0),
                                        store->read_integer(tamarind::shell::kHiScore2, 0));
        // The device writes only high scores; the store keeps the higher one
        // should another instance have stored a better score meanwhile.
        runner.host().write_settings_to([&store](std::string_view name, std::int32_t value) {
            // The writer holds a reference to the local store, so store must stay alive and
            // engaged for as long as the runner executes lines.
            store->write_high_score(name, value);
        });
    }
    const int status = runner.run(std::cin, std::cout, std::cerr);
    // A stream that failed stays failed, so one test after the run catches an error in any earlier
    // line. This status replaces the script's own: a run that ended with 3 returns 1 here.
    if (!std::cout) {
        std::cerr << "tamarind-device: cannot write to standard output\n";
        return 1;
    }
    // run writes no message for a read failure, only the status, so the text is supplied here.
    if (status == tamarind::driver::kExitReadError) {
        std::cerr << "tamarind-device: cannot read standard input\n";
    }
    return status;
}
