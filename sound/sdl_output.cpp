#include "sound/sdl_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sound/alsa_errors.h"
#include "sound/sdl_api.h"

namespace tamarind::sound {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// The effect channel. The pointer fields belong to whoever holds the device
// lock: SDL's audio thread inside mix(), the output's thread while switching.
struct SdlOutput::Channel {
    const std::int16_t* data = nullptr;
    std::size_t length = 0;  // in 16-bit values
    std::size_t position = 0;
    bool fresh = false;  // no byte of this effect handed out yet
    PlaybackLog* log = nullptr;

    std::atomic<bool> sounding{false};
    std::atomic<Clock::rep> quiet_since{0};

    void stop() {
        data = nullptr;
        length = position = 0;
        fresh = false;
        if (sounding.exchange(false, std::memory_order_acq_rel))
            quiet_since.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    }
};

SdlOutput::SdlOutput(const char* preferred_driver, PcmFormat format,
                     std::chrono::milliseconds quiet, PlaybackLog& log, std::ostream& messages)
    : m_preferred_driver(preferred_driver),
      m_format(format),
      m_quiet(quiet),
      m_log(log),
      m_messages(messages),
      m_channel(std::make_unique<Channel>()) {
    m_channel->log = &m_log;
}

SdlOutput::~SdlOutput() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

void SdlOutput::play(Effect effect) {
    {
        std::lock_guard lock(m_mutex);
        m_request = std::move(effect);
        m_has_request = true;
        if (!m_thread.joinable()) m_thread = std::thread(&SdlOutput::run, this);
    }
    m_wake.notify_one();
}

std::optional<DeviceInfo> SdlOutput::device() const {
    std::lock_guard lock(m_mutex);
    return m_device_info;
}

std::string SdlOutput::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

bool SdlOutput::playing() const {
    std::lock_guard lock(m_mutex);
    if (m_has_request) return m_request && !m_request->samples.empty();
    return m_handling || m_channel->sounding.load(std::memory_order_acquire);
}

void SdlOutput::mix(void* user, std::uint8_t* stream, int length) {
    auto& channel = *static_cast<Channel*>(user);
    const auto wanted = static_cast<std::size_t>(length);
    std::size_t copied = 0;
    if (channel.data) {
        const std::size_t left = (channel.length - channel.position) * sizeof(std::int16_t);
        copied = std::min(wanted, left) & ~(sizeof(std::int16_t) - 1);
        std::memcpy(stream, channel.data + channel.position, copied);
        channel.position += copied / sizeof(std::int16_t);
        if (channel.fresh && copied) {
            channel.fresh = false;
            channel.log->note_start();
        }
        if (channel.position >= channel.length) channel.stop();
    }
    std::memset(stream + copied, 0, wanted - copied);
}

void SdlOutput::run() {
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (m_has_request) {
            Effect effect = std::move(m_request);
            m_has_request = false;
            m_handling = effect && !effect->samples.empty();
            lock.unlock();
            if (m_device || open_device_or_report()) {
                m_sdl->LockAudioDevice(m_device);
                Channel& channel = *m_channel;
                channel.stop();
                if (effect && !effect->samples.empty()) {
                    channel.data = effect->samples.data();
                    channel.length = effect->samples.size();
                    channel.fresh = true;
                    channel.sounding.store(true, std::memory_order_release);
                }
                m_sdl->UnlockAudioDevice(m_device);
                m_sounding = std::move(effect);  // the one cut off is released here
            }
            lock.lock();
            m_handling = false;
            continue;
        }
        if (!m_device) {
            m_wake.wait(lock, [&] { return m_quit || m_has_request; });
            continue;
        }
        // Open: look again every quarter of the quiet spell, and close once
        // the channel has been silent for all of it.
        if (m_wake.wait_for(lock, m_quiet / 4, [&] { return m_quit || m_has_request; })) continue;
        const Clock::time_point quiet_since{
            Clock::duration(m_channel->quiet_since.load(std::memory_order_relaxed))};
        if (!m_channel->sounding.load(std::memory_order_acquire) &&
            Clock::now() - quiet_since >= m_quiet) {
            lock.unlock();
            close_device();
            lock.lock();
        }
    }
    lock.unlock();
    close_device();
    if (m_subsystem) {
        m_sdl->QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
    // SDL frees what it keeps for a thread only for threads it made itself.
    if (m_sdl) m_sdl->TLSCleanup();
}

bool SdlOutput::open_device_or_report() {
    if (open_device()) return true;
    // Every effect tries again; the same failure is told once.
    std::string error;
    {
        std::lock_guard lock(m_mutex);
        error = m_error;
    }
    if (error != m_reported) {
        m_reported = error;
        m_messages << "tamarind: no sound: " + error + '\n' << std::flush;
    }
    return false;
}

bool SdlOutput::open_device() {
    if (!m_sdl && !(m_sdl = sdl_api())) {
        std::lock_guard lock(m_mutex);
        m_error = "SDL2 is not installed";
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_error.clear();
    }
    if (m_subsystem) {
        if (open_with(nullptr)) return true;
        // The driver that worked before no longer does: start over.
        m_sdl->QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
    route_alsa_errors();
    m_sdl->SetMainReady();
    // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads,
    // and the program could no longer be stopped by them.
    m_sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tamarind");

    const char* user_driver = std::getenv("SDL_AUDIODRIVER");
    const bool user_choice = user_driver && *user_driver;
    // Choosing a driver restarts SDL's audio, which would close devices
    // someone else in the process opened; then the running driver is kept.
    const bool shared = m_sdl->WasInit(SDL_INIT_AUDIO) != 0;
    if (m_preferred_driver && !user_choice && !shared && open_with(m_preferred_driver)) return true;
    return open_with(nullptr);
}

bool SdlOutput::open_with(const char* driver) {
    const std::string label = driver ? driver : "default driver";
    auto fail = [&](const char* what) {
        std::lock_guard lock(m_mutex);
        if (!m_error.empty()) m_error += "; ";
        m_error += label + ": " + what + ": " + m_sdl->GetError();
        if (const std::string alsa = take_alsa_error(); !alsa.empty()) m_error += " (" + alsa + ")";
        return false;
    };

    if (!m_subsystem) {
        if (driver) m_sdl->SetHint(SDL_HINT_AUDIODRIVER, driver);
        const int rc = m_sdl->InitSubSystem(SDL_INIT_AUDIO);
        if (driver) m_sdl->ResetHint(SDL_HINT_AUDIODRIVER);
        if (rc != 0) return fail("cannot start audio");
    }

    SDL_AudioSpec wanted{};
    wanted.freq = m_format.frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(m_format.channels);
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlOutput::mix;
    wanted.userdata = m_channel.get();
    // The samples were converted to this format at load; a driver that
    // plays another one converts with SDL while the device is open.
    const SDL_AudioDeviceID device = m_sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        fail("cannot open a device");
        if (!m_subsystem) m_sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_subsystem = true;
    m_device = device;
    const char* name = m_sdl->GetCurrentAudioDriver();
    {
        std::lock_guard lock(m_mutex);
        m_device_info = DeviceInfo{name ? name : "", m_format, kBufferFrames};
    }
    m_sdl->PauseAudioDevice(m_device, 0);
    return true;
}

void SdlOutput::close_device() {
    if (!m_device) return;
    m_sdl->CloseAudioDevice(m_device);  // waits for SDL's audio thread to end
    m_device = 0;
    m_channel->stop();
    m_sounding.reset();
    std::lock_guard lock(m_mutex);
    m_device_info.reset();
}

}  // namespace tamarind::sound
