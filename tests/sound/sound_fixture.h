#pragma once

// Helpers for the sound tests: WAV files written from sample values, a
// temporary folder, SDL's disk driver pointed at a file in it, and reading
// back what the device played.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/temp_dir.h"

namespace tamarind::sound::testing {

using Samples = std::vector<std::int16_t>;

inline void put_u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(v >> 16));
}

// The body of a 16-bit PCM fmt chunk.
inline std::string fmt_body(int rate, int channels) {
    std::string out;
    put_u16(out, 1);
    put_u16(out, static_cast<std::uint16_t>(channels));
    put_u32(out, static_cast<std::uint32_t>(rate));
    put_u32(out, static_cast<std::uint32_t>(rate * channels * 2));
    put_u16(out, static_cast<std::uint16_t>(channels * 2));
    put_u16(out, 16);
    return out;
}

// A 16-bit PCM WAV file's bytes.
inline std::string wav_bytes(const Samples& samples, int rate = 44100, int channels = 1) {
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    put_u32(out, 36 + data_size);
    out += "WAVEfmt ";
    put_u32(out, 16);
    out += fmt_body(rate, channels);
    out += "data";
    put_u32(out, data_size);
    for (std::int16_t s : samples) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `count` values that contain no zero (silence) and differ from `first`'s
// run for another `first`, so a run can be found in the device output.
inline Samples run(std::size_t count, int first) {
    Samples out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(static_cast<std::int16_t>(first + static_cast<int>(i)));
    return out;
}

// The device's output with every silent (zero) value dropped.
inline Samples sounding(const Samples& output) {
    Samples out;
    for (std::int16_t s : output)
        if (s != 0) out.push_back(s);
    return out;
}

inline Samples read_raw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Samples out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

// Polls until `done` holds; the limit only guards against a hang.
inline bool wait_for(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

using tamarind::testing::TempDir;

// Sets (or, given no value, removes) an environment variable for the
// object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// SDL's disk driver writing to `output`, one buffer per millisecond: about
// six times faster than real time and still a small file. The driver's
// warning that it writes to a file is kept out of the test log.
class DiskAudio {
public:
    explicit DiskAudio(const std::filesystem::path& output)
        : m_driver("SDL_AUDIODRIVER", "disk"),
          m_file("SDL_DISKAUDIOFILE", output.string()),
          m_delay("SDL_DISKAUDIODELAY", "1") {
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    }

private:
    ScopedEnv m_driver;
    ScopedEnv m_file;
    ScopedEnv m_delay;
};

}  // namespace tamarind::sound::testing
