#include "shell/game_recorder.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <system_error>

#include "files/new_file.h"
#include "script/script_output.h"
#include "script/script_step.h"

namespace tamarind::shell {

GameRecorder::GameRecorder(const std::filesystem::path& file, std::string& error) : m_path(file) {
    // Whatever has the name (the settings file, a link, a pipe) stays as
    // it is: a new name is the user's to choose.
    if (const int failure = files::create_new_file(file, m_file)) {
        error = failure == EEXIST
                    ? "the recording " + file.string() +
                          " already exists and is not replaced: give --record a new file"
                    : "cannot write the recording " + file.string() + ": " +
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
    std::cerr << "tamarind: the recording " << m_path.string()
              << " stops here, it cannot be written: " << std::generic_category().message(failure)
              << '\n';
}

void GameRecorder::play_action(const core::Device& device, std::uint64_t seed,
                               const QDateTime& now) {
    m_device = &device;
    // The seed as the script's signed number with the same bit pattern.
    write("seed " + std::to_string(static_cast<std::int64_t>(seed)));
    write("clock " + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString());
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
