#pragma once

// --record FILE: writes the session down as a tamarind-device script while
// it is played: at the play action the random source's seed, the clock and
// the high scores; then every button event with the waits between them in
// the device's own milliseconds, and at each game over a state line the
// script checks when it runs. Each line reaches the file as it is written,
// so a program that is killed still leaves a script up to that moment.
// The file is always a new one: a name already taken is refused.

#include <QDateTime>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/device.h"
#include "files/regular_file.h"
#include "window/device_listener.h"

namespace tamarind::shell {

// The script's clock line for `now`. A date no script can hold (before the
// year 0000 or after 999999999) is written as the nearest one it can, and
// `note` then says so.
std::string clock_line_for(const QDateTime& now, std::string& note);

class GameRecorder final : public window::DeviceListener {
public:
    // Creates `file`, which must not exist yet; `error` says why that
    // failed, with the file's name, and the recorder then writes nothing.
    GameRecorder(const std::filesystem::path& file, std::string& error);

    // The play action, just before `device` starts; `seed` is its random
    // source's, `now` the local clock. Nothing is recorded before it.
    void play_action(const core::Device& device, std::uint64_t seed, const QDateTime& now);

    void before_time(std::int64_t until, bool stalled) override;
    void before_button(core::Button button, bool down) override;
    void after_step() override;

private:
    void write(const std::string& line);
    void wait_until_now();
    void write_high_scores_changed();

    std::filesystem::path m_path;
    const core::Device* m_device = nullptr;
    files::FileDescriptor m_file;
    bool m_failed = false;               // a write failed; said once
    std::int64_t m_written_to = 0;       // the virtual time the waits written reach
    std::array<int, 3> m_high_scores{};  // as the script has them, [1] A, [2] B
    int m_mode = -1;                     // after the last step
};

}  // namespace tamarind::shell
