/*
 * Turns a WAV file into 16-bit samples in the caller's format, or into an error text. decode_wav
 * reads the file into memory, parse_layout walks its chunks and applies the length limit, and only
 * then are samples produced. Sound already in the target format is copied straight out of the file
 * bytes. Anything else is rebuilt as a minimal WAV in memory and goes through SDL's loader and
 * converter, so SDL is asked for only on that path. The helpers report failure by an empty result
 * or false plus a reason in `error`, to which decode_wav adds the file's name.
 */
#include "sound/wav.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "files/path_text.h"
#include "files/regular_file.h"
#include "sound/sdl_api.h"

namespace tamarind::sound {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatALaw = 6;
constexpr std::uint16_t kFormatMuLaw = 7;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kStreamedSize = 0xFFFFFFFF;

std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The upper half is widened before the shift, because shifting a promoted 16-bit value such as
// 0xFFFF left by 16 would not fit in an int. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
std::uint32_t u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(u16(p)) | (static_cast<std::uint32_t>(u16(p + 2)) << 16);
}

// The whole file, if it is a regular file of at most `limit` bytes.
std::optional<Bytes> read_wav_file(const std::filesystem::path& file, std::uintmax_t limit,
                                   std::string& error) {
    Bytes bytes;
    const files::ReadOutcome outcome = files::read_regular_file(file, limit, bytes);
    if (outcome.status == files::ReadStatus::TooLarge) {
        error = "larger than " + std::to_string(limit >> 20) + " MiB";
        return std::nullopt;
    }
    if (!outcome.read()) {
        error = outcome.reason(limit);
        return std::nullopt;
    }
    return bytes;
}

// A stretch of the file's bytes, kept as an offset and not a pointer; it means something only
// together with the buffer it was measured in.
struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// What the decoder needs of a WAV file.
struct WavLayout {
    std::uint16_t tag = 0;  // the encoding; for WAVE_FORMAT_EXTENSIBLE, its sub-format
    int channels = 0;
    std::uint32_t rate = 0;
    int block_align = 0;
    int bits = 0;
    Span fmt;
    Span data;
};

// True for the encodings in which one block is one sample frame, so that dividing by the block
// size counts frames. In the others, such as ADPCM, a block holds many frames.
bool pcm_like(std::uint16_t tag) {
    return tag == kFormatPcm || tag == kFormatFloat || tag == kFormatALaw || tag == kFormatMuLaw;
}

// Finds the fmt and data chunks wherever they are and checks the sound's
// declared length against the limit.
std::optional<WavLayout> parse_layout(const Bytes& file, std::string& error) {
    auto fail = [&](const char* why) -> std::optional<WavLayout> {
        error = why;
        return std::nullopt;
    };
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    // The RIFF size is not needed: streamed files leave it at 0 or
    // 0xFFFFFFFF, and the chunks are read up to the end of the file.
    const std::size_t end = file.size();
    std::optional<Span> fmt;
    std::optional<Span> data;
    // The first chunk of each kind counts and later duplicates are stepped over. The walk ends as
    // soon as both are known, so whatever follows them is not examined.
    for (std::size_t at = 12; at + 8 <= end && !(fmt && data);) {
        const unsigned char* header = file.data() + at;
        const std::uint32_t declared = u32(header + 4);
        const std::size_t body = at + 8;
        const std::size_t left = end - body;
        if (std::memcmp(header, "data", 4) == 0 && !data) {
            // A streamed data chunk takes all that is left, which also ends the walk below: its
            // fmt chunk must have come before it.
            if (declared == kStreamedSize) {
                data = Span{body, left};
            } else if (declared > left) {
                return fail("the data chunk is cut short");
            } else {
                data = Span{body, declared};
            }
        } else if (std::memcmp(header, "fmt ", 4) == 0 && !fmt) {
            if (declared > left) return fail("the fmt chunk is cut short");
            fmt = Span{body, declared};
        }
        // Nothing can follow a chunk that reaches the end of the file. Leaving here also keeps
        // `at` within the file; an unknown chunk with an oversized length just ends the search,
        // and the checks below name what was not found.
        if (declared >= left) break;
        // A 5-byte chunk whose body starts at 20 puts the next header at 20 + 5 + 1 = 26.
        at = body + declared + (declared & 1);  // chunks are padded to even sizes
    }
    if (!fmt) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (fmt->size < 16) return fail("the fmt chunk is too short");

    const unsigned char* f = file.data() + fmt->offset;
    WavLayout layout;
    layout.tag = u16(f);
    layout.channels = u16(f + 2);
    layout.rate = u32(f + 4);
    layout.block_align = u16(f + 12);
    layout.bits = u16(f + 14);
    // The sub-format identifier starts at byte 24 of a 40-byte extensible chunk, and its first two
    // bytes are the plain tag. A shorter chunk keeps 0xFFFE and is therefore measured by the
    // four-bit bound below.
    if (layout.tag == kFormatExtensible && fmt->size >= 40) layout.tag = u16(f + 24);
    layout.fmt = *fmt;
    layout.data = *data;
    // Block size and channel count are divisors below, so zeros must be turned away first.
    if (layout.channels == 0 || layout.rate == 0 || layout.block_align == 0)
        return fail("the fmt chunk gives no channels, rate or block size");

    // No encoding SDL reads packs a sample into fewer than four bits, so
    // this bounds the length before a single sample is decoded.
    const std::uint64_t frames_at_most =
        pcm_like(layout.tag)
            ? layout.data.size / static_cast<std::uint64_t>(layout.block_align)
            : layout.data.size * 2ull / static_cast<std::uint64_t>(layout.channels);
    // The product is formed in 64 bits, as the rate may be any 32-bit value. Mono 16-bit sound at
    // 44100 Hz may have 882000 bytes: 441000 frames, exactly 10 * 44100. One more whole frame is
    // refused.
    if (frames_at_most > static_cast<std::uint64_t>(kMaxEffectSeconds) * layout.rate)
        return fail("longer than 10 seconds");
    // With a block size of 4, 4003 bytes become 4000. Other encodings keep their odd end, since a
    // remainder there is part of a compressed block and not of a frame.
    if (pcm_like(layout.tag))  // an unfinished last frame: a stray byte or two
        layout.data.size -= layout.data.size % static_cast<std::size_t>(layout.block_align);
    return layout;
}

// The block size must match too: decode_wav reads the samples as adjacent two-byte values, which
// holds only if frames carry no padding.
bool already_in(const WavLayout& layout, PcmFormat target) {
    return layout.tag == kFormatPcm && layout.bits == 16 &&
           layout.block_align == 2 * layout.channels && layout.channels == target.channels &&
           layout.rate == static_cast<std::uint32_t>(target.frequency);
}

// The file rebuilt with only its fmt and data chunks, each with its true
// size, for SDL's decoders.
Bytes canonical_wav(const Bytes& file, const WavLayout& layout) {
    // A fmt chunk of 18 bytes and 1000 bytes of data make 12 + 8 + 18 + 8 + 1000 = 1046 bytes, and
    // the RIFF size is written as 1038. The buffer is sized exactly, so each put below must stay
    // in step with this sum.
    const std::size_t fmt_padded = layout.fmt.size + (layout.fmt.size & 1);
    Bytes out(12 + 8 + fmt_padded + 8 + layout.data.size);
    unsigned char* at = out.data();
    const auto put = [&](const void* bytes, std::size_t size) {
        if (size) std::memcpy(at, bytes, size);
        at += size;
    };
    // Written byte by byte to be little-endian on every host.
    const auto put_u32 = [&](std::size_t value) {
        const unsigned char le[4] = {
            static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        put(le, 4);
    };
    put("RIFF", 4);
    put_u32(out.size() - 8);
    put("WAVEfmt ", 8);
    put_u32(layout.fmt.size);
    put(file.data() + layout.fmt.offset, layout.fmt.size);
    at += fmt_padded - layout.fmt.size;  // the pad byte, already zero
    put("data", 4);
    put_u32(layout.data.size);
    put(file.data() + layout.data.offset, layout.data.size);
    return out;
}

// Fills `out` only on success; on failure it is left alone and `error` gives the cause.
bool convert_with_sdl(const SdlApi& sdl, const Bytes& wav, PcmFormat target,
                      std::vector<std::int16_t>& out, std::string& error) {
    SDL_AudioSpec stored{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close the memory stream itself, whether or not loading succeeds.
    // `wav` has to stay alive only during this call, as the decoded sound lands in SDL's own
    // buffer.
    if (!sdl.LoadWAV_RW(sdl.RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &stored,
                        &raw, &length)) {
        error = sdl.GetError();
        return false;
    }
    // Declared once loading has succeeded, so that every return from here on gives SDL its buffer
    // back.
    struct Freed {
        const SdlApi& sdl;
        Uint8* raw;
        ~Freed() { sdl.FreeWAV(raw); }
    } freed{sdl, raw};

    // A whole-buffer conversion: SDL's streaming converter holds back the
    // resampler's tail even when flushed.
    SDL_AudioCVT cvt{};
    if (sdl.BuildAudioCVT(&cvt, stored.format, stored.channels, stored.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(target.channels), target.frequency) < 0) {
        error = std::string("cannot convert: ") + sdl.GetError();
        return false;
    }
    // SDL converts in place and may need len_mult times the input size on the way. The check keeps
    // that product within an int: with a len_mult of 4, at most 536870911 bytes may come in.
    if (length > static_cast<Uint32>(INT_MAX / std::max(cvt.len_mult, 1))) {
        error = "sample too long";
        return false;
    }
    std::vector<Uint8> work(std::size_t{length} * static_cast<std::size_t>(cvt.len_mult));
    if (length) std::memcpy(work.data(), raw, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (length && cvt.needed && sdl.ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert: ") + sdl.GetError();
        return false;
    }
    // A byte count. len_cvt is set by ConvertAudio alone, so when no conversion was needed the
    // input length stands.
    const std::size_t converted = !length      ? 0
                                  : cvt.needed ? static_cast<std::size_t>(cvt.len_cvt)
                                               : std::size_t{length};
    out.resize(converted / sizeof(std::int16_t));
    if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * sizeof(std::int16_t));
    return true;
}

}  // namespace

// The layout is checked before SDL is asked for, so a damaged file gets its own error even where
// SDL2 is absent. pcm.format is set to the target only at the end, on success.
DecodedWav decode_wav(const std::filesystem::path& file, PcmFormat target) {
    DecodedWav result;
    auto fail = [&](const std::string& why) {
        result.error = "cannot load '" + files::shown_path(file) + "': " + why;
        return result;
    };
    std::string why;
    const std::optional<Bytes> bytes = read_wav_file(file, kMaxWavFileBytes, why);
    if (!bytes) return fail(why);
    const std::optional<WavLayout> layout = parse_layout(*bytes, why);
    if (!layout) return fail(why);

    auto& samples = result.pcm.samples;
    if (already_in(*layout, target)) {
        samples.resize(layout->data.size / 2);
        const unsigned char* p = bytes->data() + layout->data.offset;
        // Assembling each sample from its two bytes gives the right value on a big-endian host as
        // well; FF FF becomes -1.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(u16(p + 2 * i));
    } else {
        const SdlApi* sdl = sdl_api();
        if (!sdl) return fail("this encoding needs SDL2, which is not installed");
        if (!convert_with_sdl(*sdl, canonical_wav(*bytes, *layout), target, samples, why))
            return fail(why);
    }
    result.pcm.format = target;
    return result;
}

}  // namespace tamarind::sound
