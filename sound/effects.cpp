/*
 * Loads one sample per slot through m_library and plays them by slot number. start_up fills
 * m_samples, Snd_Play reads them, and shut_down, also run by the destructor, releases them. Muting
 * leaves the samples loaded, so unmuting needs no reload.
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

std::filesystem::path SoundEffects::sample_path(std::size_t slot) const {
    // A skin made on Windows may spell them "SOUND\GAMEOVER.WAV": the files
    // are found as the pictures are, without regard to letter case.
    return skin::resolve_existing_file(m_base, kSampleFiles[slot])
        .value_or(m_base / kSampleFiles[slot]);
}

StartUpResult SoundEffects::start_up(OutputType type) {
    if (!m_enabled) return {};
    if (!m_loaded) {
        // Set before loading, so later calls do not retry failed samples until shut_down clears
        // it.
        m_loaded = true;
        m_library.start(type);
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            m_samples[slot] = m_library.load(sample_path(slot));
            if (slot == kGameoverSlot && !m_samples[slot])
                m_gameover_error = m_library.last_load_error();
        }
    }
    // Only the gameover sample decides the result; its stored error is returned again on repeated
    // calls.
    if (m_samples[kGameoverSlot]) return {};
    return {false, m_gameover_error};
}

void SoundEffects::shut_down() {
    // Samples are freed before the library that loaded them is closed.
    for (auto& sample : m_samples) {
        m_library.free(sample);
        sample = nullptr;
    }
    m_library.close();
    m_loaded = false;
}

}  // namespace tamarind::sound
