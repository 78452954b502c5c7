#pragma once

// Decoding of WAV files into the one sample format the effect channel plays:
// signed 16-bit native-endian PCM at a given rate and channel count.
//
// The file is outside input: only a regular file is opened (a pipe or a
// device of that name is refused without blocking), and its size and the
// length of sound it declares are checked before anything is allocated for
// it. Any encoding SDL understands is accepted (PCM of any width, float,
// ADPCM, A-law, mu-law); 16-bit PCM already in the target format is copied
// without SDL. What common players accept is accepted here too: the chunks
// in any order, a data size of 0xFFFFFFFF (written by programs that stream
// the file and cannot go back to fix it) meaning "to the end of the file",
// and a last, unfinished sample frame, which is dropped. A data chunk that
// stops short of its declared size is a damaged file and an error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tamarind::sound {

// An effect lasts at most this long; a longer one is unreadable.
inline constexpr int kMaxEffectSeconds = 10;
// No WAV file larger than this is read: 10 s of 8-channel 32-bit sound at
// 96 kHz still fits.
inline constexpr std::uintmax_t kMaxWavFileBytes = 32u << 20;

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

}  // namespace tamarind::sound
