#pragma once

// The small sound library the effects are played through, on SDL2 audio:
// start once with an output type, load WAV files into sample handles, play
// a handle on the one effect channel, free handles, close.
//
// Everything is called from one thread (the user-interface thread); SDL's
// audio thread only reads the channel. Playing is a pointer swap under the
// device lock and never waits for an effect to end. Without an audio device
// the library runs silently: loads still decode, plays do nothing audible.
//
// Handles are owned by the library. Every operation checks a handle against
// the samples it holds, so a null, freed or foreign handle does nothing.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/wav.h"

namespace tamarind::sound {

// The two driver choices the user can make. DirectSound opens the system's
// default audio driver; WindowsMultiMedia prefers the platform's direct
// interface (ALSA; winmm on Windows) and falls back to the default. A driver
// named in SDL_AUDIODRIVER always wins.
enum class OutputType : int { WindowsMultiMedia = 1, DirectSound = 2 };

class Sample;
using SampleHandle = const Sample*;

// The device as opened: the format every sample is converted to and the
// buffer the driver granted.
struct DeviceInfo {
    std::string driver;
    PcmFormat format;
    int buffer_frames = 0;
};

// What the audio thread has done, for latency measurements: how many
// effects it has begun taking bytes from, and when it began the last one.
struct PlaybackStats {
    std::uint64_t starts = 0;
    std::chrono::steady_clock::time_point last_start{};
};

inline constexpr int kBufferFrames = 256;
inline constexpr PcmFormat kPreferredFormat{44100, 1};

class SoundLibrary final {
public:
    SoundLibrary();
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // Opens the audio device with the driver for `type` and keeps it open
    // until close(). Only the first start after construction or close()
    // counts. Failure is not an error: device() stays empty and
    // device_error() says why.
    void start(OutputType type);

    // Decodes `file` into the device's format (kPreferredFormat while no
    // device is open); null if it cannot be read or decoded, with the reason
    // in last_load_error().
    SampleHandle load(const std::filesystem::path& file);

    // Starts `sample` from its beginning on the effect channel, cutting off
    // whatever the channel plays. A null or unknown handle does nothing.
    void play(SampleHandle sample);

    // Releases a sample, silencing the channel if it is playing it.
    void free(SampleHandle sample);

    // Closes the device and releases every sample. Harmless when never started.
    void close();

    bool started() const { return m_started; }
    const std::optional<DeviceInfo>& device() const { return m_device_info; }
    const std::string& device_error() const { return m_device_error; }
    const std::string& last_load_error() const { return m_load_error; }

    // Length in frames of a held sample; 0 for null or unknown handles.
    std::size_t frames(SampleHandle sample) const;
    // True while the channel still has bytes of an effect to hand out.
    bool playing() const;
    PlaybackStats stats() const;

private:
    struct Channel;
    static void mix(void* channel, std::uint8_t* stream, int length);
    bool open_with(const char* driver);
    bool owns(SampleHandle sample) const;

    bool m_started = false;
    bool m_subsystem = false;
    std::uint32_t m_device = 0;
    std::optional<DeviceInfo> m_device_info;
    std::string m_device_error;
    std::string m_load_error;
    std::vector<std::unique_ptr<Sample>> m_samples;
    std::unique_ptr<Channel> m_channel;
};

}  // namespace tamarind::sound
