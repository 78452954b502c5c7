/*
 * Produces repeatable pseudo-random 32-bit words: reseed spreads a 64-bit seed over four state
 * words, and next derives a result from them and then advances them.
 */
#include "core/random.h"

namespace tamarind::core {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void SeededRandom::reseed(std::uint64_t seed) {
    // Each call also advances seed, so b does not repeat a.
    const std::uint64_t a = splitmix64(seed);
    const std::uint64_t b = splitmix64(seed);
    m_state = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
               static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    // An all-zero state would stay zero through every xor and rotation in next, so one bit is set.
    if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0) m_state[0] = 1;
}

std::uint32_t SeededRandom::next() {
    const std::uint32_t result = rotl(m_state[1] * 5, 7) * 9;
    // Taken before m_state[1] changes below.
    const std::uint32_t t = m_state[1] << 9;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 11);
    return result;
}

}  // namespace tamarind::core
