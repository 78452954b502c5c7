#pragma once

// Decoding of WAV files into the one sample format the effect channel plays:
// signed 16-bit native-endian PCM at a given rate and channel count. Any WAV
// encoding SDL understands is accepted (PCM of any width, float, ADPCM,
// A-law, mu-law); a file cut short, or one that is not a WAV file, is an
// error rather than a partial sample.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tamarind::sound {

struct PcmFormat {
    int frequency = 44100;
    int channels = 1;

    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

struct Pcm {
    PcmFormat format;
    std::vector<std::int16_t> samples;  // interleaved when there are two channels

    std::size_t frames() const {
        return samples.size() / static_cast<std::size_t>(format.channels);
    }
};

// The decoded sample; `error` says why there is none and is empty on success.
struct DecodedWav {
    Pcm pcm;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads `file` and converts it to `target`. Needs no initialised audio.
DecodedWav decode_wav(const std::filesystem::path& file, PcmFormat target);

// Converts decoded sound to another rate or channel count; false (and `pcm`
// untouched) if the conversion cannot be set up.
bool convert_pcm(Pcm& pcm, PcmFormat target, std::string* error = nullptr);

}  // namespace tamarind::sound
