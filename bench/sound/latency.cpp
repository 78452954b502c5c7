// Prints how long an effect takes from Snd_Play until the output takes its
// first bytes (SDL's audio thread, or the write to a sound server's stream),
// and the buffer the output plays with: on SDL's dummy driver, then on the
// default output where one opens. Also how long Snd_Play itself and the
// closing take. Figures only; never fails on speed. sound-figures measures
// when a server really takes the samples.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "sound/effects.h"

namespace {

using namespace tamarind::sound;
using Clock = std::chrono::steady_clock;

constexpr int kPlays = 300;

void put_u16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put_u32(std::string& out, unsigned v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// A 50 ms square beep, 44.1 kHz mono 16-bit.
std::string beep_wav() {
    std::string pcm;
    for (int i = 0; i < 2205; ++i) put_u16(pcm, static_cast<unsigned>((i / 25) % 2 ? 6000 : -6000));
    std::string out = "RIFF";
    put_u32(out, static_cast<unsigned>(36 + pcm.size()));
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 1);
    put_u32(out, 44100);
    put_u32(out, 88200);
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, static_cast<unsigned>(pcm.size()));
    return out + pcm;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void measure(const char* label, const std::filesystem::path& run_folder) {
    std::printf("== %s driver\n", label);
    SoundEffects sound(run_folder);
    sound.set_enabled(true);
    const StartUpResult result = sound.start_up(OutputType::DirectSound);
    if (!result.ok) {
        std::printf("  samples did not load: %s\n\n", result.message.c_str());
        return;
    }
    // The device opens for the first effect.
    const auto first_play = Clock::now();
    sound.Snd_Play(0);
    const auto limit = first_play + std::chrono::seconds(2);
    while (sound.library().stats().starts == 0 && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    const auto device = sound.library().device();
    if (!device) {
        std::printf("  no device opened (%s); silent\n\n", sound.library().device_error().c_str());
        return;
    }
    std::printf(
        "  driver %s, %d Hz, %d channel(s), buffer %d frames (%.2f ms); first effect, opening "
        "included, taken after %.1f ms\n",
        device->driver.c_str(), device->format.frequency, device->format.channels,
        device->buffer_frames, 1000.0 * device->buffer_frames / device->format.frequency,
        ms(sound.library().stats().last_start - first_play));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause_us(0, 20000);
    std::vector<double> latency;
    std::vector<double> call;
    int lost = 0;
    for (int i = 0; i < kPlays; ++i) {
        // A random pause several buffers long, so that plays fall evenly over
        // the buffer cycle, as the game's do.
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        const auto before = sound.library().stats().starts;
        const auto played = Clock::now();
        sound.Snd_Play(static_cast<std::size_t>(i) % kSlotCount);
        call.push_back(ms(Clock::now() - played));
        const auto limit = played + std::chrono::seconds(1);
        PlaybackStats stats;
        while ((stats = sound.library().stats()).starts == before && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        if (stats.starts == before) {
            ++lost;
            continue;
        }
        latency.push_back(ms(stats.last_start - played));
    }
    std::printf(
        "  Snd_Play -> first bytes taken, %zu plays: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
        latency.size(), percentile(latency, 0.5), percentile(latency, 0.99),
        percentile(latency, 1.0));
    std::printf("  Snd_Play call itself: median %.4f ms, max %.4f ms\n", percentile(call, 0.5),
                percentile(call, 1.0));
    if (lost) std::printf("  %d plays not taken within 1 s\n", lost);

    const auto close_began = Clock::now();
    sound.shut_down();
    std::printf("  shutdown (free six, close) took %.1f ms\n\n", ms(Clock::now() - close_began));
}

}  // namespace

int main() {
    const std::filesystem::path run_folder =
        std::filesystem::temp_directory_path() / ("tamarind-latency-" + std::to_string(getpid()));
    std::filesystem::create_directories(run_folder / "Sound");
    const std::string beep = beep_wav();
    for (std::string_view file : kSampleFiles) {
        std::ofstream out(run_folder / file, std::ios::binary);
        out.write(beep.data(), static_cast<std::streamsize>(beep.size()));
    }

    std::optional<std::string> user_driver;
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) user_driver = driver;

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    measure("dummy", run_folder);

    if (user_driver)
        setenv("SDL_AUDIODRIVER", user_driver->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    measure(user_driver ? user_driver->c_str() : "default", run_folder);

    std::filesystem::remove_all(run_folder);
    return 0;
}
