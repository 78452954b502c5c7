/*
 * Reads a script line by line, turns each line into a step and carries it out on one device and
 * its host. An error travels back as text through run_step and run_line to run, which adds the
 * line number, prints it and stops. Steps that print take their data from the device's current
 * state or from the host's records, and taking a record empties it. The play action may run once
 * in a runner's life, and the line it ran on is remembered for the message about a second one.
 */
#include "tools/device/script_runner.h"

#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "script/script_output.h"

namespace tamarind::driver {

// The host must exist before the device that is built on it, which the order of the members in the
// class ensures. The cast keeps the bits of a negative seed: -1 becomes 18446744073709551615.
ScriptRunner::ScriptRunner(std::int64_t seed)
    : m_host(static_cast<std::uint64_t>(seed)), m_device(m_host) {
    // Only now is there a device to follow; until this call the host's virtual time reads 0.
    m_host.follow(m_device);
    m_device.clear_held_flags();
}

int ScriptRunner::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    for (std::uint64_t number = 1;; ++number) {
        Error error;
        const script::LineRead read = script::read_line(in, line, number == 1);
        if (read == script::LineRead::End) break;
        if (read == script::LineRead::TooLong) {
            error = "line is longer than " + std::to_string(kMaxLineLength) + " characters";
        } else {
            // Set before the line runs, because play copies it into m_play_line.
            m_line = number;
            error = run_line(line, out);
        }
        if (error) {
            // Flushing the output first keeps earlier results ahead of the message when both
            // streams go to the same place.
            out.flush();
            err << "line " << number << ": " << *error << '\n';
            err.flush();
            return m_state_differed ? kExitStateDiffers : kExitScriptError;
        }
    }
    out.flush();
    // A failed read also ends the loop as End, so the stream's bad flag tells it from a normal end
    // of input.
    return in.bad() ? kExitReadError : kExitOk;
}

std::optional<std::string> ScriptRunner::run_line(std::string_view line, std::ostream& out) {
    // Cleared for each line, so the flag describes this line's error and not an earlier one.
    m_state_differed = false;
    const script::ParsedLine parsed = script::parse_line(line);
    if (!parsed.error.empty()) return parsed.error;
    if (!parsed.step) return std::nullopt;
    Error error = run_step(*parsed.step, out);
    // Checked after every step, so the line that overflowed the record is the one blamed. The
    // record holds 16777216 samples and the next one raises the flag. An error from the step
    // itself takes precedence.
    if (!error && m_host.sounds_overflowed()) {
        error = "more than " + std::to_string(DriverHost::kMaxRecordedSounds) +
                " sounds since the last sounds command (ask for them more often)";
    }
    return error;
}

ScriptRunner::Error ScriptRunner::run_step(const script::Step& step, std::ostream& out) {
    using script::Op;
    switch (step.op) {
        case Op::Seed:
            // Negative seeds take their two's-complement bit pattern.
            m_host.reseed(static_cast<std::uint64_t>(step.number));
            break;
        case Op::Clock:
            m_host.set_clock(step.date, step.time_of_day);
            break;
        case Op::HiScore: {
            const auto& hi = m_device.state().Gam_HiScore;
            const int value = static_cast<int>(step.number);
            // The device takes both scores at once, so the one not named is passed back unchanged.
            // With step.game 1, a value of 50 and hi[2] at 120, the call is set_high_scores(50,
            // 120).
            m_device.set_high_scores(step.game == 1 ? value : hi[1],
                                     step.game == 2 ? value : hi[2]);
            break;
        }
        case Op::Play:
            return play();
        case Op::Down:
            m_device.button_down(step.button);
            break;
        case Op::Up:
            m_device.button_up(step.button);
            break;
        case Op::Press:
            m_device.button_down(step.button);
            m_device.button_up(step.button);
            break;
        case Op::Wait:
        case Op::Stall:
            // Subtracting from the maximum avoids computing now() + step.number, which could
            // overflow, and signed overflow is undefined.
            if (step.number > std::numeric_limits<std::int64_t>::max() - m_device.now()) {
                return "wait would run the virtual clock past its end";
            }
            if (step.op == Op::Wait) {
                m_device.advance_by(step.number);
            } else {
                // resume_at takes a point in time, whereas advance_by above takes a duration.
                m_device.resume_at(m_device.now() + step.number);
            }
            break;
        case Op::Face:
            out << face_line() << '\n' << std::flush;
            break;
        case Op::State:
            // The actual state is printed before it is checked, so the output holds it even when
            // the check fails.
            out << state_line() << '\n' << std::flush;
            if (step.expected) return check_state(*step.expected);
            break;
        case Op::Sounds:
            out << sounds_line() << '\n' << std::flush;
            break;
        case Op::Store:
            out << store_line() << '\n' << std::flush;
            break;
    }
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::play() {
    // The program runs its play action once; a second one would restart
    // timers the device does not expect to be touched mid-game.
    if (m_play_line) {
        return "play again (the play action runs once; it ran on line " +
               std::to_string(*m_play_line) + ")";
    }
    // The program's play action comes before any game; buttons pressed
    // before it can start one, which the all-segments picture would then
    // hide while its timers ran on.
    const int mode = m_device.state().Gam_Mode;
    if (mode == core::Mode_Game_A || mode == core::Mode_Game_B)
        return std::string("play during a game (the play action comes before any game)");
    m_play_line = m_line;
    // Sound goes on before start(), since the host drops samples while it is off and any played
    // during the start would be lost.
    m_host.set_sound_enabled(true);
    m_device.start();
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::check_state(const std::string& expected) {
    // The expected text comes without the leading word, so its 6 characters, space included, are
    // cut off before comparing.
    const std::string actual = state_line().substr(6);  // after "state "
    if (actual == expected) return std::nullopt;
    m_state_differed = true;
    return "the state differs from the expected one: " + script::state_difference(actual, expected);
}

std::string ScriptRunner::face_line() const {
    return script::face_line(m_device.display());
}

std::string ScriptRunner::state_line() const {
    return script::state_line(m_device);
}

std::string ScriptRunner::sounds_line() {
    // Taking empties the record, so a second sounds line with nothing played in between prints
    // just the word and a space.
    const std::vector<core::Sample> sounds = m_host.take_sounds();
    std::string line = "sounds ";
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (i > 0) line += ',';
        line += core::name_of(sounds[i]);
    }
    return line;
}

std::string ScriptRunner::store_line() {
    std::string line = "store ";
    const std::vector<SettingWrite> writes = m_host.take_settings();
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (i > 0) line += ',';
        // Repeated writes of one name all appear, in the order made, as in "store
        // HiScore1=50,HiScore1=60".
        line += writes[i].name + '=' + std::to_string(writes[i].value);
    }
    return line;
}

}  // namespace tamarind::driver
