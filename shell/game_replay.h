#pragma once

// --replay FILE: plays a tamarind-device script on the window's device in
// real time, on the device's own clock, with the buttons pressed on the
// face. The seed, the clock and the high scores start as tamarind-device's
// do; what comes before the play line takes effect at the play action, and
// from there each step runs at its virtual time exactly. Face and state
// print what tamarind-device prints; keys and the pointer do nothing but
// Esc; the replay's high scores stay out of the store. The end of the
// script returns to normal play, with the system's clock and the stored
// high scores.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/device.h"
#include "script/script_clock.h"
#include "script/script_step.h"
#include "script/step_list.h"

namespace tamarind::window {
class MainWindow;
}

namespace tamarind::shell {

class AppHost;
class SettingsStore;

// Larger scripts are refused before they are read: some ten million
// steps, far more than days of play. Read, a script of N bytes holds less
// than 4 N (see script/step_list.h); its text, N more, only while it is read.
inline constexpr std::uintmax_t kMaxReplayBytes = 256u << 20;

struct ReplayScript {
    using Line = script::NumberedStep;
    std::string name;  // the file, for messages
    script::StepList lines;
    std::size_t play = 0;  // the index of the play line
};

// Reads a script for a replay: a regular file of at most kMaxReplayBytes,
// every line of it good, one play line with no button, wait or stall
// before it (the program has no buttons before its play action). On
// failure `error` says what is wrong, naming the file and the line.
std::optional<ReplayScript> read_replay_script(const std::filesystem::path& file,
                                               std::string& error);

class GameReplay {
public:
    GameReplay(ReplayScript script, core::Device& device, window::MainWindow& window, AppHost& host,
               SettingsStore& store);

    // The play action, just before the device starts: runs what comes
    // before the play line, and holds the device there to go on from.
    void play_action();

private:
    void run_on();
    void run(const ReplayScript::Line& line);
    void finish();

    ReplayScript m_script;
    core::Device& m_device;
    window::MainWindow& m_window;
    AppHost& m_host;
    SettingsStore& m_store;
    script::ScriptClock m_clock;
    std::size_t m_next = 0;
};

}  // namespace tamarind::shell
