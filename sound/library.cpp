/*
 * Owns the decoded samples and the outputs that play them. Starting creates the SDL output and,
 * where it applies, a sound server output in front of it; plays and queries then go through
 * whichever output() picks at that moment. Handles are plain addresses, checked against the sample
 * list before use, and closing drops samples and outputs so that a new start can choose again.
 */
#include "sound/library.h"

#include <algorithm>
#include <cstdlib>

#ifndef _WIN32
#include "sound/pulse_output.h"
#endif
#include "sound/sdl_output.h"

namespace tamarind::sound {

namespace {

// The SDL driver an output type tries first; null for SDL's default.
const char* preferred_sdl_driver(OutputType type) {
#ifdef _WIN32
    return type == OutputType::DirectSound ? "directsound" : "winmm";
#else
    return type == OutputType::WindowsMultiMedia ? "alsa" : nullptr;
#endif
}

}  // namespace

class Sample {
public:
    // Shared, so an output can go on holding the audio after the sample itself is erased.
    explicit Sample(Pcm decoded) : pcm(std::make_shared<const Pcm>(std::move(decoded))) {}
    Effect pcm;
};

SoundLibrary::SoundLibrary(std::chrono::milliseconds quiet, std::ostream& messages)
    : m_quiet(quiet), m_messages(messages) {}

SoundLibrary::~SoundLibrary() {
    close();
}

void SoundLibrary::start(OutputType type) {
    if (m_started) return;
    m_started = true;
    m_sdl = std::make_unique<SdlOutput>(preferred_sdl_driver(type), kStreamFormat, m_quiet, m_log,
                                        m_messages);
#ifndef _WIN32
    // An empty SDL_AUDIODRIVER counts as unset; a named one keeps the server output from being
    // made.
    const char* user_driver = std::getenv("SDL_AUDIODRIVER");
    const bool user_choice = user_driver && *user_driver;
    if (type == OutputType::DirectSound && !user_choice)
        m_pulse = PulseOutput::connect(kStreamFormat, m_quiet, m_log, *m_sdl);
#endif
}

Output* SoundLibrary::output() const {
#ifndef _WIN32
    // Asked anew on each call: once the server's first connection has failed, later calls reach
    // SDL instead.
    if (m_pulse && m_pulse->available()) return m_pulse.get();
#endif
    return m_sdl.get();
}

SampleHandle SoundLibrary::load(const std::filesystem::path& file) {
    DecodedWav decoded = decode_wav(file, kStreamFormat);
    if (!decoded.ok()) {
        m_load_error = std::move(decoded.error);
        return nullptr;
    }
    m_load_error.clear();
    // Each sample has its own allocation, so handles already given out stay valid when the vector
    // grows.
    m_samples.push_back(std::make_unique<Sample>(std::move(decoded.pcm)));
    return m_samples.back().get();
}

bool SoundLibrary::owns(SampleHandle sample) const {
    // Compares addresses only, so a freed handle is not dereferenced here.
    return sample && std::any_of(m_samples.begin(), m_samples.end(),
                                 [&](const auto& held) { return held.get() == sample; });
}

void SoundLibrary::play(SampleHandle sample) {
    Output* out = output();
    if (!out || !owns(sample)) return;
    m_last_played = sample;
    out->play(sample->pcm);
}

void SoundLibrary::silence() {
    // Set by the last play and not cleared when an effect ends by itself, so the channel may
    // already be quiet here.
    if (!m_last_played) return;
    if (Output* out = output()) out->play(nullptr);
    m_last_played = nullptr;
}

void SoundLibrary::free(SampleHandle sample) {
    const auto held = std::find_if(m_samples.begin(), m_samples.end(),
                                   [&](const auto& s) { return s.get() == sample; });
    if (!sample || held == m_samples.end()) return;
    if (m_last_played == sample) silence();
    m_samples.erase(held);
}

void SoundLibrary::close() {
#ifndef _WIN32
    // The server output holds a reference to the SDL one as its fallback, so it must go first.
    m_pulse.reset();
#endif
    m_sdl.reset();
    m_samples.clear();
    m_last_played = nullptr;
    m_started = false;
}

std::optional<DeviceInfo> SoundLibrary::device() const {
    const Output* out = output();
    return out ? out->device() : std::nullopt;
}

std::string SoundLibrary::device_error() const {
    const Output* out = output();
    return out ? out->error() : std::string();
}

std::size_t SoundLibrary::frames(SampleHandle sample) const {
    return owns(sample) ? sample->pcm->frames() : 0;
}

bool SoundLibrary::playing() const {
    const Output* out = output();
    return out && out->playing();
}

}  // namespace tamarind::sound
