/*
 * Decodes the input as a sound file into the stream format. A failure is a normal outcome as long
 * as its error names the file; a decoded sound must have the format asked for and stay within the
 * longest effect, counted in frames.
 */
#include "fuzz/entries.h"
#include "fuzz/scratch.h"
#include "sound/library.h"
#include "sound/wav.h"

namespace tamarind::fuzz {

void wav(Input input) {
    const std::filesystem::path file = write_scratch("input.wav", input);
    const sound::DecodedWav decoded = sound::decode_wav(file, sound::kStreamFormat);
    if (!decoded.ok()) {
        require(decoded.error.find(file.string()) != std::string::npos, "the error names the file");
        return;
    }
    require(decoded.pcm.format == sound::kStreamFormat, "the sample is in the asked format");
    // A frame of slack for the resampler's rounding.
    const std::size_t longest =
        std::size_t{sound::kMaxEffectSeconds} * sound::kStreamFormat.frequency + 1;
    require(decoded.pcm.frames() <= longest, "an effect lasts no longer than an effect may");
}

}  // namespace tamarind::fuzz
