// Synthesises the six effect samples the program ships, in the manner of a
// piezo buzzer: square waves switched on and off quickly, no reverb.
//
//   soundgen <folder>   writes Gameover.wav .. Movedown.wav into <folder>
//
// Mono 16-bit PCM at 44.1 kHz, the rate the effect channel opens at, so
// that the player converts nothing. The squares are built from their odd
// harmonics up to a piezo's upper range, which keeps high notes free of
// aliasing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTopHarmonic = 9000.0;  // Hz; a small buzzer gives little above this
constexpr double kAttackMs = 1.5;
constexpr double kReleaseMs = 4.0;

class Track {
public:
    // A square tone gliding from `from` to `to` Hz; `detune` > 0 adds a
    // second square at that frequency ratio, beating against the first.
    void tone(double from, double ms, double to = 0.0, double detune = 0.0) {
        if (to <= 0.0) to = from;
        const auto count = frames(ms);
        const double attack = kAttackMs * kRate / 1000.0;
        const double release = kReleaseMs * kRate / 1000.0;
        double phase = 0.0;
        double phase2 = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(count);
            const double f = from * std::pow(to / from, t);
            double v = square(phase, f);
            if (detune > 0.0) v = 0.5 * (v + square(phase2, f * detune));
            const double n = static_cast<double>(i);
            const double left = static_cast<double>(count - 1 - i);
            v *= std::min({1.0, n / attack, left / release});
            m_samples.push_back(v);
            phase += 2.0 * std::numbers::pi * f / kRate;
            phase2 += 2.0 * std::numbers::pi * f * detune / kRate;
        }
    }

    void rest(double ms) { m_samples.insert(m_samples.end(), frames(ms), 0.0); }

    // Scales to the given peak (of full scale) and rounds to 16 bits.
    std::vector<std::int16_t> render(double peak) const {
        double top = 0.0;
        for (double v : m_samples) top = std::max(top, std::abs(v));
        const double gain = top > 0.0 ? peak * 32767.0 / top : 0.0;
        std::vector<std::int16_t> out;
        out.reserve(m_samples.size());
        for (double v : m_samples)
            out.push_back(
                static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -32767.0, 32767.0))));
        return out;
    }

private:
    static std::size_t frames(double ms) {
        return static_cast<std::size_t>(std::lround(ms * kRate / 1000.0));
    }

    static double square(double phase, double f) {
        double v = 0.0;
        for (int k = 1; k * f < kTopHarmonic; k += 2) v += std::sin(k * phase) / k;
        return v * 4.0 / std::numbers::pi;
    }

    std::vector<double> m_samples;
};

// Equal-tempered pitch of a note, counted in semitones from A4 = 440 Hz.
double pitch(int semitones_from_a4) {
    return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

constexpr int C4 = -9, G4 = -2, C5 = 3, E5 = 7, G5 = 10, C6 = 15, D6 = 17, E6 = 19, G6 = 22,
              A6 = 24, C7 = 27, E7 = 31;

struct Effect {
    const char* name;
    double peak;
    Track track;
};

std::vector<Effect> compose() {
    std::vector<Effect> effects;

    Track gameover;  // a falling line ending on a long, sagging low note
    for (int note : {G5, E5, C5, G4}) {
        gameover.tone(pitch(note), 170);
        gameover.rest(40);
    }
    gameover.tone(pitch(C4), 560, pitch(C4 - 1));
    effects.push_back({"Gameover", 0.35, gameover});

    Track miss;  // a low rasp: two detuned squares sinking in pitch
    miss.tone(140.0, 300, 90.0, 1.07);
    effects.push_back({"Miss", 0.35, miss});

    Track point;  // a bright three-note rise
    for (int note : {E6, A6}) {
        point.tone(pitch(note), 55);
        point.rest(10);
    }
    point.tone(pitch(E7), 90);
    effects.push_back({"Point", 0.32, point});

    Track start;  // a short ready-go jingle
    for (int note : {G5, C6, E6, G6}) {
        start.tone(pitch(note), 90);
        start.rest(25);
    }
    start.rest(60);
    start.tone(pitch(E6), 90);
    start.rest(25);
    start.tone(pitch(C7), 220);
    effects.push_back({"Start", 0.32, start});

    Track moveup;  // the two step ticks, lane 1 higher than lane 2
    moveup.tone(pitch(G6), 28);
    effects.push_back({"Moveup", 0.28, moveup});

    Track movedown;
    movedown.tone(pitch(D6), 28);
    effects.push_back({"Movedown", 0.28, movedown});

    return effects;
}

void put_u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string wav_bytes(const std::vector<std::int16_t>& samples) {
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    put_u32(out, 36 + data_size);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, kRate);
    put_u32(out, kRate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, data_size);
    for (std::int16_t s : samples) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create '%s': %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const Effect& effect : compose()) {
        const std::filesystem::path file = folder / (std::string(effect.name) + ".wav");
        const std::string bytes = wav_bytes(effect.track.render(effect.peak));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "soundgen: cannot write '%s'\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
