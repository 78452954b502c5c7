// The sound library against a PulseAudio server of the test's own: what
// the server's sink plays, heard through its monitor.

#include <gtest/gtest.h>

#include <algorithm>

#include "sound/library.h"
#include "tests/sound/pulse_server.h"
#include "tests/sound/sound_fixture.h"

namespace tamarind::sound {
namespace {

using namespace testing;

// Server, recorder and library are declared after the folder they use; library is last and so is
// destroyed first, while the server it plays to still runs.
class PulseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!program_installed("pulseaudio") || !program_installed("parec"))
            GTEST_SKIP()
                << "pulseaudio and parec (Debian: pulseaudio, pulseaudio-utils) are needed";
        server = std::make_unique<PrivatePulse>(dir.path());
        ASSERT_TRUE(server->ready()) << "the private server did not start";
        start_recorder();
    }

    // Returns once the recorder hears the sink: it writes silence from then on.
    void start_recorder() {
        recorder = server->record(recording);
        ASSERT_TRUE(wait_for([&] {
            std::error_code ec;
            return std::filesystem::file_size(recording, ec) > 0;
        })) << "the recorder did not start";
    }

    SampleHandle fixture(const std::string& name, const Samples& samples) {
        const auto file = dir.path() / name;
        write_file(file, wav_bytes(samples));
        return library.load(file);
    }

    // The sink's sound so far, silence dropped.
    Samples heard() const { return sounding(read_raw(recording)); }

    // Reads the whole recording anew at each poll. It may be caught in mid-write; read_raw drops
    // an odd last byte.
    bool heard_at_least(std::size_t count) const { return heard().size() >= count; }

    TempDir dir;
    std::filesystem::path recording = dir.path() / "monitor.raw";
    // With no driver named, SDL chooses one itself; each test points PULSE_SERVER at the private
    // server.
    ScopedEnv no_sdl_driver{"SDL_AUDIODRIVER", std::nullopt};
    std::unique_ptr<PrivatePulse> server;
    std::unique_ptr<Process> recorder;
    SoundLibrary library{std::chrono::milliseconds(300)};
};

TEST_F(PulseTest, EffectsReachTheSinkWholeAndANewOneCutsOffTheLast) {
    ScopedEnv pulse("PULSE_SERVER", server->address());
    library.start(OutputType::DirectSound);
    // The three runs share no value and hold no zero: 1 to 2205, 5000 to 24999 and -2000 to -1001.
    // Each value heard therefore tells which effect it came from.
    const Samples first = run(2205, 1);        // 50 ms
    const Samples longer = run(20000, 5000);   // 450 ms
    const Samples cutting = run(1000, -2000);  // 23 ms
    const SampleHandle a = fixture("a.wav", first);
    const SampleHandle b = fixture("b.wav", longer);
    const SampleHandle c = fixture("c.wav", cutting);

    library.play(a);
    ASSERT_TRUE(wait_for([&] { return heard_at_least(first.size()); })) << library.device_error();
    ASSERT_TRUE(library.device());
    EXPECT_EQ(library.device()->driver.rfind("pulse", 0), 0u) << library.device()->driver;

    library.play(b);
    ASSERT_TRUE(wait_for([&] { return heard_at_least(first.size() + 2000); }));
    library.play(c);
    // Only the third effect contains -1001, its last value, so finding it at the end means that
    // effect was heard through.
    ASSERT_TRUE(wait_for([&] {
        const Samples so_far = heard();
        return !so_far.empty() && so_far.back() == cutting.back();
    }));
    // The stream is dropped after the quiet spell; nothing more follows.
    ASSERT_TRUE(wait_for([&] { return !library.device(); }));
    recorder->stop();

    const Samples out = heard();
    ASSERT_GE(out.size(), first.size() + cutting.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), out.begin()));
    // Compares the output after the first effect with the second from its beginning. If 6000 of
    // its samples were heard, out[8205] is -2000 where longer has 11000, so cut_at is 2205 + 6000
    // = 8205.
    const auto cut_at = static_cast<std::size_t>(
        std::mismatch(out.begin() + static_cast<std::ptrdiff_t>(first.size()), out.end(),
                      longer.begin(), longer.end())
            .first -
        out.begin());
    EXPECT_GT(cut_at, first.size() + 2000);
    EXPECT_LT(cut_at, first.size() + longer.size());
    ASSERT_EQ(out.size(), cut_at + cutting.size());
    EXPECT_TRUE(std::equal(cutting.begin(), cutting.end(),
                           out.begin() + static_cast<std::ptrdiff_t>(cut_at)));
}

TEST_F(PulseTest, AServerThatGoesAwayLeavesSilenceAndOneThatComesBackIsUsedAgain) {
    ScopedEnv pulse("PULSE_SERVER", server->address());
    library.start(OutputType::DirectSound);
    const Samples tone = run(2205, 1);
    const SampleHandle sample = fixture("tone.wav", tone);
    library.play(sample);
    ASSERT_TRUE(wait_for([&] { return heard_at_least(tone.size()); }));

    recorder->stop();
    // Stopped explicitly, because the assignment below builds the new server before it destroys
    // the old object.
    server->stop();
    for (int i = 0; i < 20; ++i) library.play(sample);  // silent, and no wait
    ASSERT_TRUE(wait_for([&] { return !library.device_error().empty(); }));

    // The new server uses the same socket path, so PULSE_SERVER as set above still leads to it.
    std::filesystem::remove(dir.path() / "pulse.sock");
    server = std::make_unique<PrivatePulse>(dir.path());
    ASSERT_TRUE(server->ready());
    // The new recorder truncates the file; otherwise the tone heard before the stop would satisfy
    // the wait below.
    start_recorder();
    library.play(sample);
    ASSERT_TRUE(wait_for([&] { return heard_at_least(tone.size()); }));
    // Exactly one tone: none of the twenty plays made without a server may turn up late.
    EXPECT_EQ(heard(), tone);
}

}  // namespace
}  // namespace tamarind::sound
