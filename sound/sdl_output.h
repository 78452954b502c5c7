#pragma once

// Effects through SDL2's audio drivers (ALSA; DirectSound or the Windows
// multimedia interface on Windows; or whatever SDL_AUDIODRIVER names, the
// tests' disk and dummy drivers among them). SDL's device keeps
// a thread waking every buffer for as long as it is open, paused or not, so
// the device is opened for an effect and closed after a quiet spell. A
// thread of this output opens and closes it; play() only hands it the
// effect, and SDL itself is loaded on the first effect.

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "sound/output.h"

namespace tamarind::sound {

struct SdlApi;

inline constexpr int kBufferFrames = 256;

class SdlOutput final : public Output {
public:
    // `preferred_driver`: an SDL driver to try before its default one
    // (unless SDL_AUDIODRIVER names a driver or SDL's audio is already in
    // use); null for the default alone. A device that cannot open is
    // reported on `messages`, once for each cause.
    SdlOutput(const char* preferred_driver, PcmFormat format, std::chrono::milliseconds quiet,
              PlaybackLog& log, std::ostream& messages = std::cerr);
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    void play(Effect effect) override;
    std::optional<DeviceInfo> device() const override;
    std::string error() const override;
    bool playing() const override;

private:
    struct Channel;
    static void mix(void* channel, std::uint8_t* stream, int length);
    void run();
    bool open_device_or_report();
    bool open_device();
    bool open_with(const char* driver);
    void close_device();

    const char* const m_preferred_driver;
    const PcmFormat m_format;
    const std::chrono::milliseconds m_quiet;
    PlaybackLog& m_log;
    std::ostream& m_messages;
    std::unique_ptr<Channel> m_channel;

    mutable std::mutex m_mutex;  // guards everything up to m_thread
    std::condition_variable m_wake;
    Effect m_request;
    bool m_has_request = false;
    bool m_handling = false;  // an effect taken, not yet on the channel
    bool m_quit = false;
    std::optional<DeviceInfo> m_device_info;
    std::string m_error;
    std::thread m_thread;

    // The thread's own.
    const SdlApi* m_sdl = nullptr;
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
    Effect m_sounding;       // keeps the channel's data alive
    std::string m_reported;  // the failure last reported
};

}  // namespace tamarind::sound
