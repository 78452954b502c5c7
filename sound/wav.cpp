#include "sound/wav.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace tamarind::sound {

namespace {

struct WavData {
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ~WavData() { SDL_FreeWAV(bytes); }
};

bool convert_raw(const void* src, std::size_t length, SDL_AudioFormat src_format, int src_channels,
                 int src_rate, PcmFormat target, std::vector<std::int16_t>& out,
                 std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (src_format == AUDIO_S16SYS && src_channels == target.channels &&
        src_rate == target.frequency) {
        out.resize(length / sizeof(std::int16_t));
        if (length) std::memcpy(out.data(), src, out.size() * sizeof(std::int16_t));
        return true;
    }
    // A whole-buffer conversion: SDL's streaming converter holds back the
    // resampler's tail even when flushed.
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, src_format, static_cast<Uint8>(src_channels), src_rate,
                          AUDIO_S16SYS, static_cast<Uint8>(target.channels), target.frequency) < 0)
        return fail(std::string("cannot convert: ") + SDL_GetError());
    if (length > static_cast<std::size_t>(INT_MAX / std::max(cvt.len_mult, 1)))
        return fail("sample too long");
    std::vector<Uint8> work(length * static_cast<std::size_t>(cvt.len_mult));
    if (length) std::memcpy(work.data(), src, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (length && SDL_ConvertAudio(&cvt) != 0)
        return fail(std::string("cannot convert: ") + SDL_GetError());
    const std::size_t converted = length ? static_cast<std::size_t>(cvt.len_cvt) : 0;
    out.resize(converted / sizeof(std::int16_t));
    if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * sizeof(std::int16_t));
    return true;
}

}  // namespace

DecodedWav decode_wav(const std::filesystem::path& file, PcmFormat target) {
    DecodedWav result;
    // A sample whose data stops short of what its header promises is a
    // damaged file; SDL would otherwise play whatever part of it is there.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");

    const std::u8string name = file.u8string();
    SDL_AudioSpec stored{};
    WavData data;
    if (!SDL_LoadWAV(reinterpret_cast<const char*>(name.c_str()), &stored, &data.bytes,
                     &data.length)) {
        result.error = "cannot load '" + file.string() + "': " + SDL_GetError();
        return result;
    }
    std::string why;
    if (!convert_raw(data.bytes, data.length, stored.format, stored.channels, stored.freq, target,
                     result.pcm.samples, &why)) {
        result.error = "cannot load '" + file.string() + "': " + why;
        return result;
    }
    result.pcm.format = target;
    return result;
}

bool convert_pcm(Pcm& pcm, PcmFormat target, std::string* error) {
    if (pcm.format == target) return true;
    std::vector<std::int16_t> out;
    if (!convert_raw(pcm.samples.data(), pcm.samples.size() * sizeof(std::int16_t), AUDIO_S16SYS,
                     pcm.format.channels, pcm.format.frequency, target, out, error))
        return false;
    pcm.samples = std::move(out);
    pcm.format = target;
    return true;
}

}  // namespace tamarind::sound
