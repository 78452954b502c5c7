#include "shell/game_recorder.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <system_error>

#include "files/new_file.h"
#include "files/path_text.h"
#include "script/script_output.h"
#include "script/script_step.h"

namespace tamarind::shell {

namespace {

// Qt counts the years before 1 as -1, -2...; the script, as astronomers
// do, as 0, -1...: the year 0000 is Qt's -1.
int script_year(const QDate& date) {
    return date.year() < 0 ? date.year() + 1 : date.year();
}

}  // namespace

std::string clock_line_for(const QDateTime& now, std::string& note) {
    const QDate date = now.date();
    const int year = script_year(date);
    if (year < 0 || year > script::kMaxClockYear) {
        // No system clock reads such a date, but a script cannot hold it:
        // the nearest one it can stands in for it.
        const bool before = year < 0;
        const std::string line = before ? script::clock_line(0, 1, 1, std::chrono::milliseconds{0})
                                        : script::clock_line(script::kMaxClockYear, 12, 31,
                                                             std::chrono::milliseconds{86'399'999});
        note = "the clock reads " + now.toString(Qt::ISODateWithMs).toStdString() +
               ", which a script cannot hold; the recording has " + line.substr(6) + " instead";
        return line;
    }
    return script::clock_line(year, static_cast<unsigned>(date.month()),
                              static_cast<unsigned>(date.day()),
                              std::chrono::milliseconds{now.time().msecsSinceStartOfDay()});
}

GameRecorder::GameRecorder(const std::filesystem::path& file, std::string& error) : m_path(file) {
    // Whatever has the name (the settings file, a link, a pipe) stays as
    // it is: a new name is the user's to choose.
    if (const int failure = files::create_new_file(file, m_file)) {
        error = failure == EEXIST
                    ? "the recording " + files::shown_path(file) +
                          " already exists and is not replaced: give --record a new file"
                    : "cannot write the recording " + files::shown_path(file) + ": " +
                          std::generic_category().message(failure);
        m_failed = true;
        return;
    }
    write("# A session of tamarind, recorded for tamarind-device");
}

void GameRecorder::write(const std::string& line) {
    if (m_failed) return;
    // Each line at once, so that a program killed later leaves it written.
    const int failure = files::write_all(m_file.get(), line + '\n');
    if (failure == 0) return;
    // Said once; the game goes on without the rest of the recording.
    m_failed = true;
    std::cerr << "tamarind: the recording " << files::shown_path(m_path)
              << " stops here, it cannot be written: " << std::generic_category().message(failure)
              << '\n';
}

void GameRecorder::play_action(const core::Device& device, std::uint64_t seed,
                               const QDateTime& now) {
    m_device = &device;
    // The seed as the script's signed number with the same bit pattern.
    write("seed " + std::to_string(static_cast<std::int64_t>(seed)));
    std::string note;
    write(clock_line_for(now, note));
    if (!note.empty()) std::cerr << "tamarind: " << note << '\n';
    const auto& high = m_device->state().Gam_HiScore;
    write("hiscore A " + std::to_string(high[1]));
    write("hiscore B " + std::to_string(high[2]));
    m_high_scores = high;
    wait_until_now();
    write("play");
}

void GameRecorder::wait_until_now() {
    const std::int64_t now = m_device->now();
    if (now <= m_written_to) return;
    // One wait holds at most script::kMaxWaitMs.
    for (std::int64_t left = now - m_written_to; left > 0; left -= script::kMaxWaitMs) {
        write("wait " + std::to_string(std::min(left, script::kMaxWaitMs)));
    }
    m_written_to = now;
}

// The device changes its high scores only in its own steps; a change
// between them came from outside ("Reset Hiscores"), and the script sets it
// where it took effect: before the next step.
void GameRecorder::write_high_scores_changed() {
    const auto& high = m_device->state().Gam_HiScore;
    if (high == m_high_scores) return;
    wait_until_now();
    if (high[1] != m_high_scores[1]) write("hiscore A " + std::to_string(high[1]));
    if (high[2] != m_high_scores[2]) write("hiscore B " + std::to_string(high[2]));
    m_high_scores = high;
}

void GameRecorder::before_time(std::int64_t until, bool stalled) {
    if (!m_device) return;
    write_high_scores_changed();
    if (!stalled || until <= m_device->now()) return;
    wait_until_now();
    write("stall " + std::to_string(until - m_device->now()));
    m_written_to = until;
}

void GameRecorder::before_button(core::Button button, bool down) {
    if (!m_device) return;
    write_high_scores_changed();
    wait_until_now();
    write((down ? "down " : "up ") + std::string(script::button_name(button)));
}

void GameRecorder::after_step() {
    if (!m_device) return;
    m_high_scores = m_device->state().Gam_HiScore;
    const int mode = m_device->state().Gam_Mode;
    if (mode == core::Mode_Game_Over && m_mode != core::Mode_Game_Over) {
        wait_until_now();
        write(script::state_line(*m_device));
    }
    m_mode = mode;
}

}  // namespace tamarind::shell
