#pragma once

// A small seedable generator for hosts to answer DeviceHost::random_0_to_3.
// xoshiro128** seeded through splitmix64: fast, good enough for a game, and
// the same sequence on every platform for a given seed.

#include <array>
#include <cstdint>

namespace tamarind::core {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint32_t next();

    // Each of 0..3 equally likely: the top two bits of a 32-bit draw.
    int draw_0_to_3() { return static_cast<int>(next() >> 30); }

private:
    std::array<std::uint32_t, 4> m_state{};
};

}  // namespace tamarind::core
