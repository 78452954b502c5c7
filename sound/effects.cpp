/*
 * Maps the device's numbered slots to WAV files and plays them through a sound library it owns.
 * Start-up resolves and loads the slots once, looking in the base folder before the fallback;
 * playing is gated by the switch and the mute; shutdown sets the slots back to null so that a
 * later start-up can load again.
 */
#include "sound/effects.h"

#include "skin/skin_paths.h"

namespace tamarind::sound {

SoundEffects::SoundEffects(std::filesystem::path base_folder, std::chrono::milliseconds quiet)
    : m_base(std::move(base_folder)), m_library(quiet) {}

SoundEffects::~SoundEffects() {
    shut_down();
}

void SoundEffects::set_muted(bool on) {
    m_muted = on;
    if (on) m_library.silence();
}

void SoundEffects::Snd_Play(std::size_t slot) {
    if (!m_enabled || m_muted || slot >= kSlotCount) return;
    m_library.play(m_samples[slot]);
}

std::filesystem::path SoundEffects::sample_path(std::size_t slot, bool& from_fallback) const {
    // A skin made on Windows may spell them "SOUND\GAMEOVER.WAV": the files
    // are found as the pictures are, without regard to letter case.
    const std::string_view name = kSampleFiles[slot];
    if (auto found = skin::resolve_existing_file(m_base, name)) return *found;
    if (!m_fallback.empty()) {
        if (auto found = skin::resolve_existing_file(m_fallback, name)) {
            from_fallback = true;
            return *found;
        }
    }
    // Found in neither folder: the plain path still goes to the load, whose failure leaves the
    // slot null.
    return m_base / name;
}

StartUpResult SoundEffects::start_up(OutputType type) {
    if (!m_enabled) return {};
    if (!m_loaded) {
        m_loaded = true;
        m_from_fallback = 0;
        m_library.start(type);
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            bool from_fallback = false;
            m_samples[slot] = m_library.load(sample_path(slot, from_fallback));
            if (from_fallback) ++m_from_fallback;
            // Copied at once, because each later load overwrites or clears the library's error;
            // repeated calls report this copy.
            if (slot == kGameoverSlot && !m_samples[slot])
                m_gameover_error = m_library.last_load_error();
        }
    }
    if (m_samples[kGameoverSlot]) return {true, {}, m_from_fallback};
    return {false, m_gameover_error, m_from_fallback};
}

void SoundEffects::shut_down() {
    // Freed before the output is closed, so that an effect still sounding can be cut off through
    // it.
    for (auto& sample : m_samples) {
        m_library.free(sample);
        sample = nullptr;
    }
    m_library.close();
    m_loaded = false;
}

}  // namespace tamarind::sound
