// WAV files as other programs write them, and files that are no WAV at all
// or would cost far more than an effect may.

#include "sound/wav.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "tests/sound/sound_fixture.h"

namespace tamarind::sound {
namespace {

using namespace testing;

// Samples as bytes without a header, low byte first, so the tests can place the data in chunks of
// their own making.
std::string pcm_bytes(const Samples& samples) {
    std::string out;
    for (std::int16_t s : samples) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

// A chunk; `declared` overrides the size written in its header.
std::string chunk(const char* id, const std::string& body,
                  std::optional<std::uint32_t> declared = std::nullopt) {
    std::string out = id;
    put_u32(out, declared.value_or(static_cast<std::uint32_t>(body.size())));
    out += body;
    // RIFF chunks start at even offsets, and the pad byte is not counted in the size: 1001 samples
    // and a stray byte make 2003, declared as 2003 and written as 2004. An overridden size
    // suppresses the pad.
    if (body.size() % 2 && !declared) out.push_back('\0');
    return out;
}

std::string riff(const std::string& chunks, std::optional<std::uint32_t> declared = std::nullopt) {
    std::string out = "RIFF";
    put_u32(out, declared.value_or(static_cast<std::uint32_t>(4 + chunks.size())));
    return out + "WAVE" + chunks;
}

class WavTest : public ::testing::Test {
protected:
    // Every call writes the same path, so a file must be decoded before the next is made.
    std::filesystem::path file(const std::string& bytes) {
        const auto path = dir.path() / "Sound" / "Miss.wav";
        write_file(path, bytes);
        return path;
    }

    TempDir dir;
};

TEST_F(WavTest, AcceptsWhatCommonPlayersAccept) {
    const Samples tone = run(1001, 100);
    const std::string data = pcm_bytes(tone);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case must give exactly the 1001 samples of tone. The stray byte is half a sample and is
    // dropped; 0xFFFFFFFF as a size means reading to the end of the file; with fmt last, the data
    // cannot be interpreted until the later chunk is found; and what follows the RIFF chunk must
    // not become sound.
    const Case cases[] = {
        {"a stray byte after the last sample",
         riff(chunk("fmt ", fmt_body(44100, 1)) + chunk("data", data + "\x7f"))},
        {"streamed: no sizes",
         riff(chunk("fmt ", fmt_body(44100, 1)) + chunk("data", data, 0xFFFFFFFF), 0xFFFFFFFF)},
        {"fmt after data",
         riff(chunk("LIST", "INFOjunk") + chunk("data", data) + chunk("fmt ", fmt_body(44100, 1)))},
        {"bytes after the RIFF chunk",
         riff(chunk("fmt ", fmt_body(44100, 1)) + chunk("data", data)) + "ID3 tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedWav decoded = decode_wav(file(c.bytes), {44100, 1});
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(decoded.pcm.samples, tone);
    }

    // The same leniency where SDL converts: stereo at another rate, streamed
    // and with a stray byte, decodes as the tidy file does.
    const std::string stereo = pcm_bytes(run(2000, 100));
    const DecodedWav tidy = decode_wav(
        file(riff(chunk("fmt ", fmt_body(22050, 2)) + chunk("data", stereo))), {44100, 1});
    const DecodedWav streamed = decode_wav(
        file(riff(chunk("fmt ", fmt_body(22050, 2)) + chunk("data", stereo + "\x01", 0xFFFFFFFF),
                  0xFFFFFFFF)),
        {44100, 1});
    ASSERT_TRUE(tidy.ok()) << tidy.error;
    ASSERT_TRUE(streamed.ok()) << streamed.error;
    // 1000 stereo frames at 22050 Hz give about 2000 at 44100 Hz; the bound rules out two equal
    // but empty results.
    EXPECT_GT(tidy.pcm.frames(), 1900u);
    EXPECT_EQ(streamed.pcm.samples, tidy.pcm.samples);
}

TEST_F(WavTest, RefusesWhatWouldCostMoreThanAnEffectBeforeAllocating) {
    // 4,044 bytes declared at 1 Hz: 2,000 s of sound.
    const std::string slow =
        riff(chunk("fmt ", fmt_body(1, 1)) + chunk("data", std::string(4000, 'x')));
    // 11 s at 8 kHz.
    const std::string eleven =
        riff(chunk("fmt ", fmt_body(8000, 1)) + chunk("data", pcm_bytes(Samples(88000, 5))));
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // The first holds 2000 samples, which at 1 Hz would become 88.2 million at 44.1 kHz, about 176
    // MB; the second, 88000 samples at 8 kHz, is just past the limit. Both files are small, so a
    // limit on file size would stop neither.
    const Case cases[] = {
        {"declared at 1 Hz", slow, "longer than 10 seconds"},
        {"eleven seconds", eleven, "longer than 10 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedWav decoded = decode_wav(file(c.bytes), {44100, 1});
        EXPECT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error.find("Miss.wav"), std::string::npos) << decoded.error;
        EXPECT_NE(decoded.error.find(c.why), std::string::npos) << decoded.error;
    }

    // A sparse 4 GiB file with a plausible header is not read at all.
    const auto huge = file(riff(chunk("fmt ", fmt_body(44100, 1)) + chunk("data", "", 0xFFFFFFF0)));
    // Growing the file this way writes no data. The message expected is the one about size,
    // although the declared length is far over 10 seconds too.
    std::filesystem::resize_file(huge, 4ull << 30);
    const DecodedWav decoded = decode_wav(huge, {44100, 1});
    EXPECT_NE(decoded.error.find("larger than 32 MiB"), std::string::npos) << decoded.error;
}

TEST_F(WavTest, APipeInPlaceOfTheFileDoesNotBlock) {
    const auto fifo = dir.path() / "Sound" / "Gameover.wav";
    std::filesystem::create_directories(fifo.parent_path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, so the decoding runs on another
    // thread and this one can stop waiting.
    auto decoding = std::async(std::launch::async, [&] { return decode_wav(fifo, {44100, 1}); });
    // Opening the write end releases a stuck reader; otherwise get() below would wait for ever.
    // O_NONBLOCK keeps this open from blocking in turn.
    if (decoding.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked opening a pipe";
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // let it go
    }
    const DecodedWav decoded = decoding.get();
    EXPECT_NE(decoded.error.find("Gameover.wav': not a regular file"), std::string::npos)
        << decoded.error;
}

}  // namespace
}  // namespace tamarind::sound
