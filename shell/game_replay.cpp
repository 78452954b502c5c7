/*
 * Turns a script file into a checked list of steps and plays that list against the device and its
 * window. The whole file is parsed before anything runs, and the first bad line refuses it, so a
 * replay never starts on half a script. Playing starts with play_action(), which swaps in the
 * script's clock, seed and high scores, runs the lines before the play line and leaves a callback
 * with the window's clock. From there run_on() goes from one wait to the next, with m_next keeping
 * the place between callbacks. When the lines run out, finish() gives the host its own clock and
 * the stored high scores back.
 */
#include "shell/game_replay.h"

#include <iostream>
#include <sstream>

#include "files/path_text.h"
#include "files/regular_file.h"
#include "script/script_output.h"
#include "shell/app_host.h"
#include "shell/settings_store.h"
#include "window/device_clock.h"
#include "window/main_window.h"

namespace tamarind::shell {

namespace {

using script::Op;

// What the program cannot do before its play action.
bool needs_play_first(Op op) {
    return op == Op::Down || op == Op::Up || op == Op::Press || op == Op::Wait || op == Op::Stall;
}

}  // namespace

std::optional<ReplayScript> read_replay_script(const std::filesystem::path& file,
                                               std::string& error) {
    std::string text;
    const files::ReadOutcome outcome = files::read_regular_file(file, kMaxReplayBytes, text);
    if (!outcome.read()) {
        error = "cannot read the replay " + files::shown_path(file) + ": " +
                outcome.reason(kMaxReplayBytes);
        return std::nullopt;
    }
    ReplayScript replay;
    replay.name = files::shown_path(file);
    std::optional<std::uint64_t> play_line;
    const auto fail = [&](std::uint64_t number, const std::string& what) {
        error = replay.name + ": line " + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    std::istringstream in(std::move(text));
    std::string line;
    for (std::uint64_t number = 1;; ++number) {
        const script::LineRead read = script::read_line(in, line, number == 1);
        if (read == script::LineRead::End) break;
        if (read == script::LineRead::TooLong) {
            return fail(number, "line is longer than " + std::to_string(script::kMaxLineLength) +
                                    " characters");
        }
        script::ParsedLine parsed = script::parse_line(line);
        if (!parsed.error.empty()) return fail(number, parsed.error);
        // A line with neither error nor step is not kept, but it still counts in `number`, so
        // messages match the user's file.
        if (!parsed.step) continue;
        const Op op = parsed.step->op;
        if (op == Op::Play && play_line) {
            return fail(number, "play again (the play action runs once; it ran on line " +
                                    std::to_string(*play_line) + ")");
        }
        if (!play_line && needs_play_first(op)) {
            return fail(number,
                        "a replay starts at the play action: only seed, clock, hiscore, "
                        "face, state, sounds and store come before the play line");
        }
        if (op == Op::Play) {
            play_line = number;
            // Taken before the push below, so that it is the index of the play step itself.
            replay.play = replay.lines.size();
        }
        replay.lines.push_back(static_cast<std::uint32_t>(number), *parsed.step);
    }
    if (!play_line) {
        error = replay.name + ": no play line (a replay starts at the play action)";
        return std::nullopt;
    }
    return replay;
}

GameReplay::GameReplay(ReplayScript script, core::Device& device, window::MainWindow& window,
                       AppHost& host, SettingsStore& store)
    : m_script(std::move(script)),
      m_device(device),
      m_window(window),
      m_host(host),
      m_store(store) {}

// The callbacks given out here capture `this`, so the replay must stay alive and in place while
// the host and the window's clock hold them. The defaults go in first because the lines before
// play may override them.
void GameReplay::play_action() {
    // What tamarind-device starts from, until the script says otherwise.
    m_host.use_clock([this] { return m_clock.read(m_device.now()); });
    m_host.reseed(1);
    m_device.set_high_scores(0, 0);
    m_host.set_store_writes(false);
    m_window.set_replaying(true);
    for (; m_next < m_script.play; ++m_next) run(m_script.lines[m_next]);
    ++m_next;  // the play line: the play action itself
    // Held at the present device time, so the steps up to the first wait are due at once.
    m_window.clock().hold_at(m_device.now(), [this] { run_on(); });
}

// Runs the steps due now, then holds the device at the end of the next wait.
void GameReplay::run_on() {
    while (m_next < m_script.lines.size()) {
        // m_next moves on before the step runs, so the callback set for a wait resumes on the line
        // after it. At device time 1200, "wait 500" holds until 1700; a wait on the last line is
        // still held out before finish().
        const ReplayScript::Line line = m_script.lines[m_next++];
        if (line.step.op == Op::Wait && line.step.number > 0) {
            m_window.clock().hold_at(m_device.now() + line.step.number, [this] { run_on(); });
            return;
        }
        run(line);
    }
    finish();
}

void GameReplay::run(const ReplayScript::Line& line) {
    const script::Step& step = line.step;
    switch (step.op) {
        case Op::Seed:
            // Undoes the recorder's signed notation: -1 becomes 18446744073709551615, the same 64
            // bits.
            m_host.reseed(static_cast<std::uint64_t>(step.number));
            break;
        case Op::Clock:
            m_clock.set(step.date, step.time_of_day, m_device.now());
            break;
        case Op::HiScore: {
            const auto& high = m_device.state().Gam_HiScore;
            const int value = static_cast<int>(step.number);
            // A line sets one game's score; the other is passed back as the device has it.
            m_device.set_high_scores(step.game == 1 ? value : high[1],
                                     step.game == 2 ? value : high[2]);
            break;
        }
        case Op::Down:
        case Op::Up:
            m_window.press_button(step.button, step.op == Op::Down);
            break;
        case Op::Press:
            m_window.press_button(step.button, true);
            m_window.press_button(step.button, false);
            break;
        case Op::Stall:
            // The device goes ahead; the window's clock waits for real time
            // to catch up with it, as the recorded stall took that long.
            m_device.resume_at(m_device.now() + step.number);
            m_window.device_changed();
            break;
        case Op::Face:
            std::cout << script::face_line(m_device.display()) << '\n' << std::flush;
            break;
        case Op::State: {
            const std::string state = script::state_line(m_device);
            std::cout << state << '\n' << std::flush;
            // The first six characters of the state line are left out, as step.expected holds only
            // what follows them. A difference is reported and the replay goes on.
            if (step.expected && state.substr(6) != *step.expected) {
                std::cerr << "tamarind: " << m_script.name << ": line " << line.number
                          << ": the state differs from the expected one: "
                          << script::state_difference(state.substr(6), *step.expected) << '\n';
            }
            break;
        }
        case Op::Wait:  // of 0 ms
        case Op::Play:
        case Op::Sounds:  // the effects sound; the store is the real one
        case Op::Store:
            break;
    }
}

// Store writes were off during the replay, so the scores read here are the stored ones, with 0 as
// the default, and replace what the script set or the replayed game reached.
void GameReplay::finish() {
    m_window.set_replaying(false);
    m_host.use_clock({});
    m_host.set_store_writes(true);
    m_device.set_high_scores(m_store.read_integer(kHiScore1, 0),
                             m_store.read_integer(kHiScore2, 0));
}

}  // namespace tamarind::shell
