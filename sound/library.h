#pragma once

// The small sound library the effects are played through: start once with
// an output type, load WAV files into sample handles, play a handle on the
// one effect channel, free handles, close.
//
// Everything is called from one thread (the user-interface thread), and
// nothing here waits: the outputs open, connect, write and close on
// threads of their own, and only while an effect sounds or has just
// sounded; between effects nothing of the sound layer wakes. Without a
// sound server or a sound card the library runs silently: loads still
// decode, plays do nothing audible.
//
// Handles are owned by the library. Every operation checks a handle against
// the samples it holds, so a null, freed or foreign handle does nothing.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/output.h"

namespace tamarind::sound {

// The two driver choices the user can make. DirectSound plays through the
// desktop's sound server where one answers (PulseAudio, or PipeWire through
// pipewire-pulse), otherwise through SDL's default driver; WindowsMultiMedia
// prefers the platform's direct interface (ALSA) and falls back to SDL's
// default. On Windows there is no server: each type prefers the SDL driver
// of its name (directsound, winmm) and falls back to SDL's default. A
// driver named in SDL_AUDIODRIVER always wins: SDL with that one.
enum class OutputType : int { WindowsMultiMedia = 1, DirectSound = 2 };

class Sample;
class PulseOutput;
using SampleHandle = const Sample*;

// The one format every sample is converted to when it is loaded, and the
// outputs play.
inline constexpr PcmFormat kStreamFormat{44100, 1};

// How long an output stays open after its last effect ended.
inline constexpr std::chrono::milliseconds kQuietBeforeClose{2000};

class SoundLibrary final {
public:
    // An output that cannot open says why on `messages`, once a cause.
    explicit SoundLibrary(std::chrono::milliseconds quiet = kQuietBeforeClose,
                          std::ostream& messages = std::cerr);
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // Chooses the output for `type`; only the first start after
    // construction or close() counts. A server connection is begun here;
    // a device is opened only for the first effect.
    void start(OutputType type);

    // Decodes `file` into the stream format; null if it cannot be read or
    // decoded, with the reason in last_load_error().
    SampleHandle load(const std::filesystem::path& file);

    // Starts `sample` from its beginning on the effect channel, cutting off
    // whatever the channel plays. A null or unknown handle does nothing.
    void play(SampleHandle sample);

    // Cuts off whatever the effect channel plays; the output then closes
    // once it has been quiet for a while.
    void silence();

    // Releases a sample, silencing the channel if it is playing it.
    void free(SampleHandle sample);

    // Closes the output and releases every sample. Harmless when never started.
    void close();

    bool started() const { return m_started; }
    // The output as it is open now; empty while closed or silent.
    std::optional<DeviceInfo> device() const;
    // Why the output last failed to open; empty when it did not.
    std::string device_error() const;
    const std::string& last_load_error() const { return m_load_error; }

    // Length in frames of a held sample; 0 for null or unknown handles.
    std::size_t frames(SampleHandle sample) const;
    // True from a play until the effect has been handed on whole.
    bool playing() const;
    PlaybackStats stats() const { return m_log.stats(); }

private:
    Output* output() const;
    bool owns(SampleHandle sample) const;

    const std::chrono::milliseconds m_quiet;
    std::ostream& m_messages;
    bool m_started = false;
    std::string m_load_error;
    std::vector<std::unique_ptr<Sample>> m_samples;
    SampleHandle m_last_played = nullptr;
    PlaybackLog m_log;
    // The fallback is declared first so that it outlives the server output.
    std::unique_ptr<Output> m_sdl;
#ifndef _WIN32
    std::unique_ptr<PulseOutput> m_pulse;
#endif
};

}  // namespace tamarind::sound
