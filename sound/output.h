#pragma once

// What the sound library plays through: an output that opens itself for
// an effect and closes again once it has been quiet for a while, so that
// nothing of it wakes between effects.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sound/wav.h"

namespace tamarind::sound {

// A decoded effect; an output holds it while it sounds, so freeing the
// sample cannot pull the sound from under it.
using Effect = std::shared_ptr<const Pcm>;

// The output as opened: the format every sample is converted to and the
// buffer it plays with.
struct DeviceInfo {
    std::string driver;
    PcmFormat format;
    int buffer_frames = 0;
};

// What the outputs have done, for latency measurements: how many effects
// they have begun handing on, and when they began the last one.
struct PlaybackStats {
    std::uint64_t starts = 0;
    std::chrono::steady_clock::time_point last_start{};
};

class PlaybackLog {
public:
    void note_start() {
        m_last_start.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                           std::memory_order_relaxed);
        m_starts.fetch_add(1, std::memory_order_release);
    }
    PlaybackStats stats() const {
        PlaybackStats stats;
        stats.starts = m_starts.load(std::memory_order_acquire);
        stats.last_start = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(m_last_start.load(std::memory_order_relaxed)));
        return stats;
    }

private:
    std::atomic<std::uint64_t> m_starts{0};
    std::atomic<std::chrono::steady_clock::rep> m_last_start{0};
};

class Output {
public:
    virtual ~Output() = default;

    // Starts `effect` from its beginning, cutting off whatever sounds; a
    // null or empty effect only silences. Returns at once: opening,
    // connecting and writing happen on the output's own thread.
    virtual void play(Effect effect) = 0;

    // While the output is open: what it opened.
    virtual std::optional<DeviceInfo> device() const = 0;
    // Why the last attempt to open failed; empty when it did not.
    virtual std::string error() const = 0;
    // True from a play until the effect has been handed on whole.
    virtual bool playing() const = 0;
};

}  // namespace tamarind::sound
