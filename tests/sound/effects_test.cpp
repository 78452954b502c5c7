/*
 * Runs SoundEffects against SDL's disk audio driver, which writes the output to a file, so that
 * tests can compare samples instead of listening. A typical test enables sound, calls start_up to
 * load the six slots, plays slots by number, then shuts down and reads the file back. Playback
 * runs in the background, so tests wait on the library's start count and playing state before they
 * judge. Others check that nothing touches audio while sound is off or muted, and what start_up
 * reports when sample files are missing.
 */
#include "sound/effects.h"

#include <gtest/gtest.h>

#include <cctype>

#include "tests/sound/sound_fixture.h"

namespace tamarind::sound {
namespace {

using namespace testing;

// Indexes into kSampleFiles, so their order must follow that table. Gameover at 0 is relied on
// below, where a loop from slot 1 counts the other five.
constexpr std::size_t kGameover = 0, kMiss = 1, kPoint = 2, kStart = 3, kMoveup = 4, kMovedown = 5;

// A run folder whose six effects are distinct runs of values; 600 frames
// each, so every effect ends inside a buffer and silence follows it.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            // The first values lie 1000 apart, from 1 for slot 0 to 5001 for slot 5, so the output
            // tells which effect was played.
            effect[slot] = run(600, 1 + 1000 * static_cast<int>(slot));
            write_file(dir.path() / kSampleFiles[slot], wav_bytes(effect[slot]));
        }
    }

    // The start count is read before playing and must rise: an empty slot also leaves the library
    // not playing, and would otherwise pass as an effect that has ended. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    void play_to_end(std::size_t slot) {
        const auto before = sound.library().stats().starts;
        sound.Snd_Play(slot);
        ASSERT_TRUE(wait_for(
            [&] { return sound.library().stats().starts > before && !sound.library().playing(); }));
    }

    // Shutting down first closes the device and so completes the file. To play more after this, a
    // test would have to start up again.
    Samples played() {
        sound.shut_down();
        return sounding(read_raw(output));
    }

    static Samples joined(std::initializer_list<const Samples*> parts) {
        Samples out;
        for (const Samples* p : parts) out.insert(out.end(), p->begin(), p->end());
        return out;
    }

    // Members are built in this order and destroyed in reverse: the folder comes before the output
    // path in it, and the disk driver is set up before the sound that will open it.
    TempDir dir;
    std::filesystem::path output = dir.path() / "out.raw";
    DiskAudio disk{output};
    std::array<Samples, kSlotCount> effect;
    // Built before the constructor body writes the sample files. That works because the slots stay
    // empty until start_up loads them.
    SoundEffects sound{dir.path()};
};

TEST_F(EffectsTest, EachSlotPlaysItsOwnFile) {
    sound.set_enabled(true);
    ASSERT_TRUE(sound.start_up(OutputType::DirectSound).ok);
    for (SampleHandle sample : sound.Snd_Samples()) EXPECT_NE(sample, nullptr);

    // Played from the last slot to the first, so that effects sounding in table order whatever the
    // number would fail the comparison.
    for (std::size_t slot : {kMovedown, kMoveup, kStart, kPoint, kMiss, kGameover})
        play_to_end(slot);
    sound.Snd_Play(kSlotCount);  // past the last slot: nothing
    EXPECT_EQ(played(), joined({&effect[kMovedown], &effect[kMoveup], &effect[kStart],
                                &effect[kPoint], &effect[kMiss], &effect[kGameover]}));
}

TEST_F(EffectsTest, NoSoundNeverOpensAudio) {
    sound.set_enabled(false);
    EXPECT_TRUE(sound.start_up(OutputType::DirectSound).ok);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(sound.library().started());
    for (SampleHandle sample : sound.Snd_Samples()) EXPECT_EQ(sample, nullptr);
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) sound.Snd_Play(slot);
    // Shutting down twice, without audio ever having been opened, must do no harm.
    sound.shut_down();
    sound.shut_down();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(EffectsTest, PlayDoesNothingUntilSoundIsOn) {
    sound.Snd_Play(kStart);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    sound.set_enabled(true);
    sound.Snd_Play(kStart);  // on, but not started: the slots are still empty
    ASSERT_TRUE(sound.start_up(OutputType::WindowsMultiMedia).ok);
    play_to_end(kStart);
    // Just one effect in the output: the two earlier calls were dropped, not kept until sound was
    // ready.
    EXPECT_EQ(played(), effect[kStart]);
}

TEST_F(EffectsTest, MutedNothingPlaysAndTheOutputStaysAsleep) {
    sound.set_enabled(true);
    ASSERT_TRUE(sound.start_up(OutputType::DirectSound).ok);
    sound.set_muted(true);
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) sound.Snd_Play(slot);
    EXPECT_EQ(sound.library().stats().starts, 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the output was opened while muted";
    EXPECT_TRUE(sound.Snd_Enabled()) << "the driver choice is the start-up dialog's";

    // No second start_up is needed, as muting leaves the loaded samples in their slots. The output
    // then holds Point alone, so what was asked for while muted is not made up for.
    sound.set_muted(false);
    play_to_end(kPoint);
    EXPECT_EQ(played(), effect[kPoint]);
}

TEST_F(EffectsTest, AMissingPointLeavesOnlyThatSlotSilent) {
    std::filesystem::remove(dir.path() / "Sound/Point.wav");
    sound.set_enabled(true);
    ASSERT_TRUE(sound.start_up(OutputType::DirectSound).ok);
    EXPECT_EQ(sound.Snd_Samples()[kPoint], nullptr);

    // The silent slot does not cut off the effect that sounds.
    sound.Snd_Play(kMiss);
    sound.Snd_Play(kPoint);
    // No start count is needed here: Miss counts as playing from the moment it is asked for, so
    // the wait cannot end before it has sounded.
    ASSERT_TRUE(wait_for([&] { return !sound.library().playing(); }));
    play_to_end(kMoveup);
    EXPECT_EQ(played(), joined({&effect[kMiss], &effect[kMoveup]}));
}

// Gameover is the one sample whose loss fails the start; the test above loses Point and still
// starts.
TEST_F(EffectsTest, AnUnloadableGameoverIsReportedAfterAllSixLoads) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        std::size_t loaded;  // of the other five
    };
    const Case cases[] = {
        {"missing", [](const auto& d) { std::filesystem::remove(d / "Sound/Gameover.wav"); }, 5},
        {"garbage", [](const auto& d) { write_file(d / "Sound/Gameover.wav", "RIFF junk"); }, 5},
        {"no Sound folder", [](const auto& d) { std::filesystem::remove_all(d / "Sound"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the damage done in one does not reach the next or the
        // fixture's own files.
        TempDir run_dir;
        for (std::size_t slot = 0; slot < kSlotCount; ++slot)
            write_file(run_dir.path() / kSampleFiles[slot], wav_bytes(effect[slot]));
        c.damage(run_dir.path());

        SoundEffects effects(run_dir.path());
        effects.set_enabled(true);
        const StartUpResult result = effects.start_up(OutputType::DirectSound);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("Gameover.wav"), std::string::npos) << result.message;
        EXPECT_EQ(effects.Snd_Samples()[kGameover], nullptr);
        // Shows that a failure in the first slot does not stop the loading: with Gameover missing
        // or garbage the other five are still there.
        std::size_t loaded = 0;
        for (std::size_t slot = 1; slot < kSlotCount; ++slot)
            loaded += effects.Snd_Samples()[slot] != nullptr;
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_FALSE(effects.start_up(OutputType::DirectSound).ok);  // asked again: the same answer
    }
}

// A skin of the user's need not ship sounds: what it lacks comes from the
// fallback folder (the program's own), sample by sample; only when neither
// has Gameover does the start fail.
TEST_F(EffectsTest, WhatTheSkinLacksComesFromTheFallbackFolder) {
    struct Case {
        const char* name;
        bool own_point, fallback;
        bool ok;
        // Counts samples, not folders: a skin with its own Point takes the other five of six from
        // the fallback.
        std::size_t from_fallback;
    };
    const Case cases[] = {
        {"no Sound folder", false, true, true, kSlotCount},
        {"only its own Point", true, true, true, kSlotCount - 1},
        {"neither", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir skin;
        // Any readable sound will do for Point, since the test looks at counts and handles and
        // plays nothing.
        if (c.own_point) write_file(skin.path() / kSampleFiles[kPoint], wav_bytes(effect[kMiss]));
        TempDir empty;
        SoundEffects effects(skin.path());
        effects.set_fallback_folder(c.fallback ? dir.path() : empty.path());
        effects.set_enabled(true);
        const StartUpResult result = effects.start_up(OutputType::DirectSound);
        EXPECT_EQ(result.ok, c.ok) << result.message;
        EXPECT_EQ(result.from_fallback, c.from_fallback);
        EXPECT_EQ(effects.Snd_Samples()[kGameover] != nullptr, c.ok);
    }
}

TEST_F(EffectsTest, ShutdownEmptiesTheSlotsAndReleasesAudio) {
    sound.set_enabled(true);
    ASSERT_TRUE(sound.start_up(OutputType::DirectSound).ok);
    // Not waited for, so that shut_down has to deal with an effect just asked for.
    sound.Snd_Play(kGameover);
    sound.shut_down();
    for (SampleHandle sample : sound.Snd_Samples()) EXPECT_EQ(sample, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    sound.Snd_Play(kGameover);
    EXPECT_FALSE(sound.library().playing());
}

TEST_F(EffectsTest, WithoutADeviceTheGameRunsSilently) {
    // Overrides the fixture's disk driver for this test. The driver is tried when an effect plays,
    // so start_up still succeeds and loads all samples.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    sound.set_enabled(true);
    EXPECT_TRUE(sound.start_up(OutputType::DirectSound).ok);
    for (SampleHandle sample : sound.Snd_Samples()) EXPECT_NE(sample, nullptr);
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) sound.Snd_Play(slot);
    EXPECT_TRUE(wait_for([&] { return !sound.library().device_error().empty(); }));
    // Effects must come to an end without a device too, or the library would count as playing for
    // good.
    EXPECT_TRUE(wait_for([&] { return !sound.library().playing(); }));
    EXPECT_FALSE(sound.library().device());
}

TEST_F(EffectsTest, FilesAreFoundInAnyLetterCase) {
    // As a skin made on Windows may ship them.
    std::filesystem::remove_all(dir.path() / "Sound");
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        std::string name(kSampleFiles[slot]);
        // std::toupper is undefined for negative values other than EOF, which a plain char can
        // hold, hence the cast through unsigned char.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        write_file(dir.path() / name, wav_bytes(effect[slot]));
    }
    sound.set_enabled(true);
    ASSERT_TRUE(sound.start_up(OutputType::DirectSound).ok);
    for (SampleHandle sample : sound.Snd_Samples()) EXPECT_NE(sample, nullptr);
    play_to_end(kGameover);
    EXPECT_EQ(played(), effect[kGameover]);
}

}  // namespace
}  // namespace tamarind::sound
