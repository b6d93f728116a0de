#pragma once

#include <cstdint>

// 64-bit linear congruential generator. Each draw steps the state once and
// takes the high 32 bits of the new state as its raw value, so a reseed with
// a stored value replays the same sequence.
class GameRandom {
public:
    static constexpr std::uint64_t kMultiplier = 0x5D588B656C078965ull;
    static constexpr std::uint64_t kIncrement = 0x269EC3ull;
    static constexpr std::uint32_t kDefaultSeed = 0xDEADBEEFu;

    constexpr GameRandom() { Seed(kDefaultSeed); }
    constexpr explicit GameRandom(std::uint32_t seed) { Seed(seed); }

    // state := value (high half 0); the constants are set again as well.
    constexpr void Seed(std::uint32_t value)
    {
        m_state = value;
        m_multiplier = kMultiplier;
        m_increment = kIncrement;
    }

    // In [0, n); n of 0 or 0xFFFFFFFF gives the raw value itself.
    std::uint32_t NextInt(std::uint32_t n);
    // k / 524287 x range with k in 0..524286, so 1.0 is never reached.
    float NextFloat(float range);

    std::uint64_t GetState() const { return m_state; }

private:
    std::uint32_t Step();

    std::uint64_t m_state = 0;
    std::uint64_t m_multiplier = kMultiplier;
    std::uint64_t m_increment = kIncrement;
};

// The shared generator: entity behaviour, particles, criticals, weighted
// choices. Seeded from the clock by SystemManager::Init.
extern GameRandom GlobalRandom;
