#pragma once

// The device's six sound effects: the sound switch, the six sample slots and
// the play operation the device calls, plus the start-up that opens the
// output and loads the samples and the shutdown that releases them.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "sound/library.h"

namespace tamarind::sound {

// Slots in this fixed order; the device numbers its samples the same way.
inline constexpr std::size_t kSlotCount = 6;
inline constexpr std::size_t kGameoverSlot = 0;
inline constexpr std::array<std::string_view, kSlotCount> kSampleFiles{
    "Sound/Gameover.wav", "Sound/Miss.wav",   "Sound/Point.wav",
    "Sound/Start.wav",    "Sound/Moveup.wav", "Sound/Movedown.wav"};

struct StartUpResult {
    bool ok = true;       // false only when sound is on and Gameover did not load
    std::string message;  // then: which file and why
    // How many of the samples came from the fallback folder.
    std::size_t from_fallback = 0;
};

class SoundEffects final {
public:
    // The sample names are resolved in `base_folder` (empty: the working
    // directory at the time of the start-up), in any letter case.
    // `quiet`: how long the output stays open after an effect.
    explicit SoundEffects(std::filesystem::path base_folder = {},
                          std::chrono::milliseconds quiet = kQuietBeforeClose);
    // Runs the shutdown.
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // A folder to take a sample from when the base folder has none of that
    // name: the program's own, for a skin of the user's that ships no
    // sounds. Empty: none.
    void set_fallback_folder(std::filesystem::path folder) { m_fallback = std::move(folder); }
    const std::filesystem::path& base_folder() const { return m_base; }
    const std::filesystem::path& fallback_folder() const { return m_fallback; }

    // The sound switch, off until the user picks a driver.
    void set_enabled(bool on) { m_enabled = on; }
    bool Snd_Enabled() const { return m_enabled; }

    // The player's mute, apart from the switch: muted, no effect plays and
    // the one sounding is cut off, so the output goes to sleep; the driver
    // chosen and the samples loaded stay as they are.
    void set_muted(bool on);
    bool muted() const { return m_muted; }

    const std::array<SampleHandle, kSlotCount>& Snd_Samples() const { return m_samples; }

    // Plays a slot's sample when sound is on and not muted, cutting off the effect that
    // sounds; an empty slot or an index past the last slot does nothing.
    void Snd_Play(std::size_t slot);

    // With sound on: starts the output with `type` and loads all six files
    // in slot order, whatever each load gives. Only the Gameover sample
    // decides the result. With sound off nothing is opened or loaded.
    // A second call loads nothing more and reports the same.
    StartUpResult start_up(OutputType type);

    // Frees the six slots in order and closes the output; harmless whether
    // or not the start-up ran or sound was on.
    void shut_down();

    const SoundLibrary& library() const { return m_library; }

private:
    std::filesystem::path sample_path(std::size_t slot, bool& from_fallback) const;

    std::filesystem::path m_base;
    std::filesystem::path m_fallback;
    std::size_t m_from_fallback = 0;
    bool m_enabled = false;
    bool m_muted = false;
    bool m_loaded = false;
    std::string m_gameover_error;
    std::array<SampleHandle, kSlotCount> m_samples{};
    SoundLibrary m_library;
};

}  // namespace tamarind::sound
