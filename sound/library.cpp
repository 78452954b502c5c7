#include "sound/library.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tamarind::sound {

class Sample {
public:
    explicit Sample(Pcm decoded) : pcm(std::move(decoded)) {}
    Pcm pcm;
};

// The effect channel. The pointer fields belong to whoever holds the device
// lock: the audio thread inside mix(), the library while switching samples.
struct SoundLibrary::Channel {
    const Sample* sample = nullptr;
    const std::int16_t* data = nullptr;
    std::size_t length = 0;  // in 16-bit values
    std::size_t position = 0;
    bool fresh = false;  // no byte of this effect handed out yet

    std::atomic<std::uint64_t> starts{0};
    std::atomic<std::chrono::steady_clock::rep> last_start{0};

    void stop() {
        sample = nullptr;
        data = nullptr;
        length = position = 0;
        fresh = false;
    }
};

namespace {

// Type 1 names the platform's older, direct audio interface.
#ifdef _WIN32
constexpr const char* kMultiMediaDriver = "winmm";
#else
constexpr const char* kMultiMediaDriver = "alsa";
#endif

class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device) {
        SDL_LockAudioDevice(m_device);
    }
    ~DeviceLock() { SDL_UnlockAudioDevice(m_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

}  // namespace

SoundLibrary::SoundLibrary() : m_channel(std::make_unique<Channel>()) {}

SoundLibrary::~SoundLibrary() {
    close();
}

void SoundLibrary::mix(void* user, std::uint8_t* stream, int length) {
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
            channel.last_start.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                                     std::memory_order_relaxed);
            channel.starts.fetch_add(1, std::memory_order_release);
        }
        if (channel.position >= channel.length) channel.stop();
    }
    std::memset(stream + copied, 0, wanted - copied);
}

void SoundLibrary::start(OutputType type) {
    if (m_started) return;
    m_started = true;
    m_device_error.clear();

    SDL_SetMainReady();
    // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads,
    // and the program could no longer be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tamarind");

    const char* user_driver = SDL_getenv("SDL_AUDIODRIVER");
    const bool user_choice = user_driver && *user_driver;
    // Choosing a driver restarts SDL's audio, which would close devices
    // someone else in the process opened; then the running driver is kept.
    const bool shared = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    bool opened = false;
    if (type == OutputType::WindowsMultiMedia && !user_choice && !shared)
        opened = open_with(kMultiMediaDriver);
    if (!opened) opened = open_with(nullptr);
    if (!opened) return;

    // Samples loaded before the device was known were decoded for the
    // preferred format; bring them to the one the driver granted.
    for (auto& sample : m_samples) convert_pcm(sample->pcm, m_device_info->format);
    SDL_PauseAudioDevice(m_device, 0);
}

bool SoundLibrary::open_with(const char* driver) {
    const std::string label = driver ? driver : "default driver";
    auto fail = [&](const char* what) {
        if (!m_device_error.empty()) m_device_error += "; ";
        m_device_error += label + ": " + what + ": " + SDL_GetError();
        return false;
    };

    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc != 0) return fail("cannot start audio");

    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredFormat.frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(kPreferredFormat.channels);
    wanted.samples = kBufferFrames;
    wanted.callback = &SoundLibrary::mix;
    wanted.userdata = m_channel.get();
    SDL_AudioSpec granted{};
    // The sample format stays fixed so that mixing is a plain copy; rate,
    // channels and buffer follow the driver, and samples are converted to
    // them once, at load, rather than by SDL on every buffer.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        fail("cannot open a device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    m_device = device;
    m_subsystem = true;
    m_device_info = DeviceInfo{name ? name : "", {granted.freq, granted.channels}, granted.samples};
    return true;
}

SampleHandle SoundLibrary::load(const std::filesystem::path& file) {
    DecodedWav decoded = decode_wav(file, m_device_info ? m_device_info->format : kPreferredFormat);
    if (!decoded.ok()) {
        m_load_error = std::move(decoded.error);
        return nullptr;
    }
    m_load_error.clear();
    m_samples.push_back(std::make_unique<Sample>(std::move(decoded.pcm)));
    return m_samples.back().get();
}

bool SoundLibrary::owns(SampleHandle sample) const {
    return sample && std::any_of(m_samples.begin(), m_samples.end(),
                                 [&](const auto& held) { return held.get() == sample; });
}

void SoundLibrary::play(SampleHandle sample) {
    if (!m_device || !owns(sample) || sample->pcm.format != m_device_info->format) return;
    const auto& samples = sample->pcm.samples;
    DeviceLock lock(m_device);
    Channel& channel = *m_channel;
    channel.stop();
    if (samples.empty()) return;
    channel.sample = sample;
    channel.data = samples.data();
    channel.length = samples.size();
    channel.fresh = true;
}

void SoundLibrary::free(SampleHandle sample) {
    const auto held = std::find_if(m_samples.begin(), m_samples.end(),
                                   [&](const auto& s) { return s.get() == sample; });
    if (!sample || held == m_samples.end()) return;
    if (m_device) {
        DeviceLock lock(m_device);
        if (m_channel->sample == sample) m_channel->stop();
    }
    m_samples.erase(held);
}

void SoundLibrary::close() {
    if (m_device) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    m_channel->stop();
    m_samples.clear();
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
    m_device_info.reset();
    m_started = false;
}

std::size_t SoundLibrary::frames(SampleHandle sample) const {
    return owns(sample) ? sample->pcm.frames() : 0;
}

bool SoundLibrary::playing() const {
    if (!m_device) return false;
    DeviceLock lock(m_device);
    return m_channel->data != nullptr;
}

PlaybackStats SoundLibrary::stats() const {
    PlaybackStats stats;
    stats.starts = m_channel->starts.load(std::memory_order_acquire);
    stats.last_start = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(m_channel->last_start.load(std::memory_order_relaxed)));
    return stats;
}

}  // namespace tamarind::sound
