// The effects the build synthesises into the run folder.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sound/effects.h"
#include "sound/wav.h"

namespace tamarind::sound {
namespace {

struct Expected {
    double min_ms;
    double max_ms;
};

// Slot order; lengths as the game's timing asks for them.
constexpr Expected kExpected[kSlotCount] = {
    {1000, 2000},  // Gameover: the longest
    {250, 350},    // Miss: about 0.3 s
    {100, 400},    // Point
    {300, 1500},   // Start: well inside the 3.45 s before a game starts
    {20, 40},      // Moveup
    {20, 40},      // Movedown
};

std::filesystem::path shipped(std::size_t slot) {
    return std::filesystem::path(TAMARIND_APP_DIR) / kSampleFiles[slot];
}

// Rising zero crossings per second: the pitch of a square tone.
double pitch(const Pcm& pcm) {
    std::size_t rises = 0;
    for (std::size_t i = 1; i < pcm.samples.size(); ++i)
        rises += pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0;
    return static_cast<double>(rises) * pcm.format.frequency / static_cast<double>(pcm.frames());
}

TEST(ShippedSounds, AreMonoPcmOfTheRightLengthAndLevel) {
    std::vector<Pcm> all;
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(kSampleFiles[slot]);
        SDL_AudioSpec stored{};
        Uint8* bytes = nullptr;
        Uint32 length = 0;
        ASSERT_TRUE(SDL_LoadWAV(shipped(slot).string().c_str(), &stored, &bytes, &length))
            << SDL_GetError();
        SDL_FreeWAV(bytes);
        EXPECT_EQ(stored.format, AUDIO_S16LSB);
        EXPECT_EQ(stored.channels, 1);
        EXPECT_EQ(stored.freq, 44100);

        DecodedWav decoded = decode_wav(shipped(slot), {44100, 1});
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        const double ms = 1000.0 * static_cast<double>(decoded.pcm.frames()) / 44100.0;
        EXPECT_GE(ms, kExpected[slot].min_ms);
        EXPECT_LE(ms, kExpected[slot].max_ms);

        int peak = 0;
        for (std::int16_t s : decoded.pcm.samples) peak = std::max(peak, std::abs(int{s}));
        EXPECT_GT(peak, 32767 / 5);                 // clearly audible
        EXPECT_LT(peak, 32767 * 6 / 10);            // moderate, far from clipping
        EXPECT_EQ(decoded.pcm.samples.front(), 0);  // no click at either end
        EXPECT_EQ(decoded.pcm.samples.back(), 0);
        all.push_back(std::move(decoded.pcm));
    }
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b) EXPECT_NE(all[a].samples, all[b].samples);
    EXPECT_GT(pitch(all[4]), pitch(all[5]) * 1.2);  // the two steps are told apart by pitch
}

}  // namespace
}  // namespace tamarind::sound
