#pragma once

// Effects through a PulseAudio-protocol sound server (PulseAudio, or
// PipeWire through pipewire-pulse), on libpulse's threaded main loop.
//
// The connection to the server is made when sound starts and costs nothing
// while idle. A playback stream is created for an effect and disconnected
// after a quiet spell: an open stream, even a silent one, keeps the server
// mixing and waking. An effect is written whole at once, so this program
// has nothing to feed while it sounds; a new effect flushes the stream
// first, which cuts off the one sounding.
//
// A server that goes away leaves the output silent until the next effect,
// which connects again. Nothing here waits for the server: play() queues
// under the main loop's lock and returns.

#include <chrono>
#include <memory>
#include <vector>

#include "sound/output.h"

struct pa_buffer_attr;
struct pa_context;
struct pa_mainloop_api;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
struct timeval;

namespace tamarind::sound {

struct PulseApi;

// The stream's target length. A new stream asks for the shorter one, which
// a server starts sooner (PipeWire runs its graph in smaller steps for it);
// once its first effect is written it settles at the longer one, which
// costs the server less for as long as the stream stays open.
inline constexpr std::chrono::milliseconds kStreamStartLength{30};
inline constexpr std::chrono::milliseconds kStreamTargetLength{60};

class PulseOutput final : public Output {
public:
    // Starts connecting to the server; null when libpulse is not installed.
    // Until the first connection succeeds, effects wait for it; when it
    // fails they go to `fallback`, and so do all later ones.
    static std::unique_ptr<PulseOutput> connect(PcmFormat format, std::chrono::milliseconds quiet,
                                                PlaybackLog& log, Output& fallback);
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    void play(Effect effect) override;
    std::optional<DeviceInfo> device() const override;
    std::string error() const override;
    bool playing() const override;

    // False once the first connection has failed: the fallback plays.
    bool available() const;

private:
    PulseOutput(const PulseApi& pa, PcmFormat format, std::chrono::milliseconds quiet,
                PlaybackLog& log, Output& fallback);
    static void on_context_state(pa_context* context, void* self);
    static void on_stream_state(pa_stream* stream, void* self);
    static void on_flushed(pa_stream* stream, int success, void* self);
    static void on_quiet(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                         void* self);
    void connect_context();
    void drop_context();
    void open_stream();
    pa_buffer_attr buffer_attr(std::chrono::milliseconds target) const;
    void drop_stream();
    void deliver();

    class Lock;
    const PulseApi& m_pa;
    const PcmFormat m_format;
    const std::chrono::milliseconds m_quiet;
    PlaybackLog& m_log;
    Output& m_fallback;
    pa_threaded_mainloop* m_loop = nullptr;

    // Under the main loop's lock.
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_operation* m_flush = nullptr;
    pa_time_event* m_quiet_timer = nullptr;
    bool m_ever_ready = false;
    bool m_failed = false;
    bool m_settled = false;  // the stream plays at kStreamTargetLength
    Effect m_pending;
    bool m_has_pending = false;
    std::chrono::steady_clock::time_point m_pending_since{};
    std::chrono::steady_clock::time_point m_sounding_until{};
    std::size_t m_prebuf = 0;  // bytes, as the server granted them
    std::size_t m_tlength = 0;
    std::vector<char> m_silence;  // zeros, as many as one effect is followed by at most
    std::string m_error;
    std::optional<DeviceInfo> m_device_info;
};

}  // namespace tamarind::sound
