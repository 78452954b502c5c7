/*
 * Tests SoundLibrary by itself, from loading WAV files to the samples that reach the output. SDL's
 * disk driver writes these to a file, which is read back once the library is closed. start only
 * makes the library ready: the device is opened in the background when an effect plays, and closed
 * again after a quiet time or by close, so the tests poll with wait_for instead of checking at
 * once. Further tests cover handles that are null, freed or from another library, outputs that
 * cannot open, and damaged files.
 */
#include "sound/library.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sound/sdl_output.h"
#include "sound/wav.h"
#include "tests/sound/sound_fixture.h"

namespace tamarind::sound {
namespace {

using namespace testing;

class LibraryTest : public ::testing::Test {
protected:
    // Writing the same name again replaces the file, which lets a test use it in each round of a
    // loop. The defaults, mono at 44100, match the device's format, so such samples are played
    // unconverted.
    std::filesystem::path fixture(const std::string& name, const Samples& samples, int rate = 44100,
                                  int channels = 1) {
        const auto file = dir.path() / name;
        write_file(file, wav_bytes(samples, rate, channels));
        return file;
    }

    // Closes the device (which finishes its file) and reads what it played.
    Samples played() {
        library.close();
        return read_raw(output);
    }

    // Compares the start count with its value before the call, as earlier effects have already
    // raised it. A null handle starts nothing, so a failed load shows up here as a wait that runs
    // out.
    void play_to_end(SampleHandle sample) {
        const auto before = library.stats().starts;
        library.play(sample);
        ASSERT_TRUE(
            wait_for([&] { return library.stats().starts > before && !library.playing(); }));
    }

    // The library is declared last and so destroyed first, while the disk driver's settings and
    // the folder with its output file are still there.
    TempDir dir;
    std::filesystem::path output = dir.path() / "out.raw";
    DiskAudio disk{output};
    SoundLibrary library;
};

// ---- playing -------------------------------------------------------------

TEST_F(LibraryTest, PlaysTheSampleBytesOnEitherOutputType) {
    const Samples tone = run(4410, 1);
    // One library serves both rounds: played() closes it at the end of each, and start opens it
    // for the next type.
    for (OutputType type : {OutputType::WindowsMultiMedia, OutputType::DirectSound}) {
        SCOPED_TRACE(static_cast<int>(type));
        library.start(type);
        play_to_end(library.load(fixture("tone.wav", tone)));
        ASSERT_TRUE(library.device()) << library.device_error();
        EXPECT_EQ(library.device()->driver, "disk");
        EXPECT_EQ(library.device()->format, kStreamFormat);
        EXPECT_EQ(library.device()->buffer_frames, kBufferFrames);

        const Samples out = played();
        // The file may begin with silence written before the effect began. The tone's first value
        // is 1, so the first sample that is not zero is where it starts.
        const auto first = std::find_if(out.begin(), out.end(), [](auto s) { return s != 0; });
        // Has to stop the test when it fails: the comparisons below step tone.size() samples on
        // from first and would run past the end.
        ASSERT_GE(out.end() - first, static_cast<std::ptrdiff_t>(tone.size()));
        EXPECT_TRUE(std::equal(tone.begin(), tone.end(), first));
        EXPECT_TRUE(std::all_of(first + static_cast<std::ptrdiff_t>(tone.size()), out.end(),
                                [](auto s) { return s == 0; }));
    }
}

// SDL's device keeps a thread of its own running for as long as it is open.
bool sdl_audio_thread_runs() {
    // Linux lists each thread of the process as a folder here, with the thread's name in its comm
    // file. Only the start of the name is compared, so whatever follows it may vary.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) == 0) return true;
    }
    return false;
}

TEST_F(LibraryTest, OpensTheDeviceForAnEffectAndClosesItWhenQuiet) {
    // A library of its own with a short quiet time, so that the test soon sees the device close.
    // The fixture's library is not used.
    SoundLibrary quick(std::chrono::milliseconds(100));
    quick.start(OutputType::DirectSound);
    const SampleHandle first = quick.load(fixture("first.wav", run(2000, 1)));
    const SampleHandle second = quick.load(fixture("second.wav", run(1000, -3000)));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // nothing opened before the first effect
    EXPECT_FALSE(quick.device());

    for (SampleHandle sample : {first, second}) {
        quick.play(sample);
        ASSERT_TRUE(wait_for([&] { return quick.device().has_value(); }));
        EXPECT_TRUE(wait_for(sdl_audio_thread_runs));
        ASSERT_TRUE(wait_for([&] { return !quick.device(); }));  // quiet: closed again
        EXPECT_FALSE(sdl_audio_thread_runs());
    }
    // Opening again starts the disk driver's file afresh: the second effect, whole.
    quick.close();
    EXPECT_EQ(sounding(read_raw(output)), run(1000, -3000));
}

TEST_F(LibraryTest, ConvertsOtherFormatsOnceAtLoad) {
    // Stereo at half the rate: the device gets mono at its own rate, as the
    // decoder converts it, and twice as many frames.
    Samples stereo;
    // Left and right get the same value, so mixing them to mono does not change the level. The
    // 2000 frames at 22050 become about 4000 at 44100.
    for (int i = 0; i < 2000; ++i) {
        stereo.push_back(static_cast<std::int16_t>(8000 + i));
        stereo.push_back(static_cast<std::int16_t>(8000 + i));
    }
    const auto file = fixture("stereo.wav", stereo, 22050, 2);
    library.start(OutputType::DirectSound);
    const SampleHandle sample = library.load(file);
    ASSERT_TRUE(sample);
    // The expected samples come from the decoder itself: the test is that the library plays its
    // result unaltered, not how good the conversion is.
    const DecodedWav expected = decode_wav(file, kStreamFormat);
    ASSERT_TRUE(expected.ok());
    // Asked before anything has played, so the conversion has happened at load. A few frames of
    // difference are allowed for the resampler's edges.
    EXPECT_NEAR(static_cast<double>(library.frames(sample)), 4000.0, 8.0);

    play_to_end(sample);
    EXPECT_EQ(sounding(played()), sounding(expected.pcm.samples));
}

TEST_F(LibraryTest, ANewEffectCutsOffTheOneSoundingAndStartsFromItsBeginning) {
    const Samples longer = run(30000, 1);  // about 120 ms on the disk driver
    const Samples shorter = run(1000, -2000);
    struct Case {
        const char* name;
        bool same_again;
    };
    for (const Case& c : {Case{"another sample", false}, Case{"the same sample again", true}}) {
        SCOPED_TRACE(c.name);
        library.start(OutputType::DirectSound);
        const SampleHandle first = library.load(fixture("long.wav", longer));
        const SampleHandle second =
            c.same_again ? first : library.load(fixture("short.wav", shorter));
        const Samples& second_samples = c.same_again ? longer : shorter;

        const auto before = library.stats().starts;
        library.play(first);
        // The first effect must have begun before the second is asked for; otherwise it could be
        // replaced before a single sample was written, and the cut below would be 0.
        ASSERT_TRUE(wait_for([&] { return library.stats().starts > before; }));
        play_to_end(second);
        const Samples out = sounding(played());

        // A leading part of the first effect, then the whole second one.
        const auto cut = static_cast<std::size_t>(
            std::mismatch(out.begin(), out.end(), longer.begin(), longer.end()).first -
            out.begin());
        // If 8192 samples of the first were written, the output is 1 to 8192 and then the second
        // effect, whose first value (-2000, or 1 when repeated) differs from the 8193 expected
        // next: cut is 8192. Zero would mean the first was never heard, the full length that it
        // was not cut off.
        EXPECT_GT(cut, 0u);
        EXPECT_LT(cut, longer.size());
        // The sizes must add up exactly, so there is neither silence between the two effects nor a
        // sample lost. It also keeps the comparison below inside the output.
        ASSERT_EQ(out.size(), cut + second_samples.size());
        EXPECT_TRUE(std::equal(second_samples.begin(), second_samples.end(),
                               out.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
}

TEST_F(LibraryTest, NullFreedAndForeignHandlesDoNothing) {
    library.start(OutputType::DirectSound);
    // Long enough to be still sounding through the checks that follow.
    const SampleHandle sample = library.load(fixture("long.wav", run(30000, 1)));
    library.play(sample);
    ASSERT_TRUE(library.playing());

    library.play(nullptr);  // an empty slot leaves the sounding effect alone
    EXPECT_TRUE(library.playing());
    library.free(nullptr);

    library.free(sample);  // freeing what plays silences it
    EXPECT_FALSE(library.playing());
    // A freed handle may still be passed to frames, play and free, which treat it as no sample at
    // all.
    EXPECT_EQ(library.frames(sample), 0u);
    library.play(sample);
    EXPECT_FALSE(library.playing());
    library.free(sample);

    // Never started: loading needs neither start nor a device.
    SoundLibrary other;
    const SampleHandle foreign = other.load(fixture("tone.wav", run(100, 1)));
    ASSERT_TRUE(foreign);
    library.play(foreign);
    library.free(foreign);
    EXPECT_FALSE(library.playing());
    // The other library's sample is untouched by the free above; a handle counts only in the
    // library that gave it out.
    EXPECT_EQ(other.frames(foreign), 100u);
}

// ---- no device -----------------------------------------------------------

TEST_F(LibraryTest, WithoutADeviceRunsSilentlyAndStillLoads) {
    struct Case {
        const char* name;
        const char* driver;
        std::filesystem::path file;
    };
    // The first driver does not exist. The second does, but its output file lies in a folder that
    // was never made, so it fails at opening.
    const Case cases[] = {
        {"unknown driver", "no-such-driver", output},
        {"driver that cannot open", "disk", dir.path() / "missing-folder" / "out.raw"},
    };
    const auto tone = fixture("tone.wav", run(500, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv file("SDL_DISKAUDIOFILE", c.file.string());
        library.start(OutputType::WindowsMultiMedia);
        EXPECT_TRUE(library.started());

        const SampleHandle sample = library.load(tone);
        EXPECT_EQ(library.frames(sample), 500u);
        library.play(sample);
        // start reports nothing, since the device is not tried until an effect plays. The failure
        // then comes from the background and has to be waited for.
        ASSERT_TRUE(wait_for([&] { return !library.device_error().empty(); }));
        EXPECT_FALSE(library.device());
        EXPECT_TRUE(wait_for([&] { return !library.playing(); }));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        library.free(sample);
        library.close();
    }
}

// Standard error of this process goes into a file while it lives.
class StandardErrorCapture {
public:
    // Keeps a duplicate of the real standard error to return to, then points the descriptor itself
    // at the file. That also catches what C libraries write, which replacing the buffer of
    // std::cerr would not.
    explicit StandardErrorCapture(const std::filesystem::path& file)
        : m_file(file), m_saved(::dup(STDERR_FILENO)) {
        // Once dup2 has made standard error refer to the file, this descriptor is no longer needed
        // and is closed.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorCapture() { restore(); }

    // Standard error back as it was, and what went into the file meanwhile.
    std::string restore() {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            // Marks the restoring as done, so that the destructor's call after an explicit one
            // does not put back a closed descriptor.
            m_saved = -1;
        }
        std::ifstream f(m_file);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

private:
    std::filesystem::path m_file;
    int m_saved;
};

// ALSA writes some eight lines to standard error for a device that cannot
// open, at every effect. None of them reaches it; the output says once why
// it could not open, with ALSA's last word as the cause.
TEST_F(LibraryTest, AnAlsaDeviceThatCannotOpenIsToldOnceWithoutAlsasOwnLines) {
    const auto config = dir.path() / "asound.conf";
    write_file(config, "");  // no device at all, "default" neither
    ScopedEnv config_path("ALSA_CONFIG_PATH", config.string());
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    // The library's own message goes into this stream and not to standard error, which keeps the
    // two apart for the checks. Declared before the library, it also outlives it.
    std::ostringstream messages;
    SoundLibrary alsa(kQuietBeforeClose, messages);
    StandardErrorCapture standard_error(dir.path() / "stderr.txt");
    alsa.start(OutputType::WindowsMultiMedia);
    const SampleHandle sample = alsa.load(fixture("tone.wav", run(500, 1)));
    for (int effect = 0; effect < 3; ++effect) {
        alsa.play(sample);
        // Each effect ends before the next is asked for, so the output gets a separate occasion to
        // complain each time.
        ASSERT_TRUE(wait_for([&] { return !alsa.playing(); }));
    }
    EXPECT_FALSE(alsa.device());
    // Closed before the message and the captured text are read, so that the output is done with
    // both.
    alsa.close();
    const std::string written = standard_error.restore();
    EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
    const std::string told = messages.str();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the text.
    EXPECT_EQ(told.rfind("tamarind: no sound: default driver: cannot open a device: ", 0), 0u)
        << told;
    EXPECT_NE(told.find("(Unknown PCM default)"), std::string::npos) << told;
}

TEST_F(LibraryTest, CloseIsHarmlessWithoutAStartAndReleasesAudio) {
    library.close();
    library.start(OutputType::DirectSound);
    play_to_end(library.load(fixture("tone.wav", run(100, 1))));
    // The effect has ended, but the quiet time before closing has not run out, so there is still
    // an open device for close to release.
    EXPECT_TRUE(library.device());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    library.close();
    library.close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(library.device());
}

// ---- damaged files -------------------------------------------------------

TEST_F(LibraryTest, UnreadableFilesGiveNullHandles) {
    const std::string good = wav_bytes(run(1000, 1));
    std::string wrong_chunk = good;
    // A RIFF file has its four-letter type at offset 8, after the "RIFF" mark and a four-byte
    // size. The rest stays a proper WAV file.
    wrong_chunk.replace(8, 4, "AVI ");
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: no file at all
    };
    // Twenty bytes cover the 12-byte RIFF header and the header of one chunk, without its
    // contents. The file cut short lacks its last 1000 bytes, though its headers still announce
    // them.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"not a WAV file", std::string("This is a text file, not a sound.\n")},
        {"header only", good.substr(0, 20)},
        {"data cut short", good.substr(0, good.size() - 1000)},
        {"another RIFF type", wrong_chunk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / "case.wav";
        // All cases share one name, so the file of the case before must go, above all for a case
        // that writes none.
        std::filesystem::remove(file);
        if (c.bytes) write_file(file, *c.bytes);
        EXPECT_EQ(library.load(file), nullptr);
        EXPECT_NE(library.last_load_error().find("case.wav"), std::string::npos)
            << library.last_load_error();
    }
    std::filesystem::create_directories(dir.path() / "folder.wav");
    EXPECT_EQ(library.load(dir.path() / "folder.wav"), nullptr);

    // The path that was refused in every case now loads, so a failure is not remembered, and a
    // good load clears the last error.
    write_file(dir.path() / "case.wav", good);
    EXPECT_EQ(library.frames(library.load(dir.path() / "case.wav")), 1000u);
    EXPECT_TRUE(library.last_load_error().empty());
}

}  // namespace
}  // namespace tamarind::sound
