/*
 * Advances a 64-bit state and scales its high half to the requested range, so integer and float
 * draws use up the same sequence.
 */
#include "engine/core/GameRandom.h"

constinit GameRandom GlobalRandom{GameRandom::kDefaultSeed};

std::uint32_t GameRandom::Step()
{
    m_state = m_state * m_multiplier + m_increment;
    return static_cast<std::uint32_t>(m_state >> 32);
}

std::uint32_t GameRandom::NextInt(std::uint32_t n)
{
    const std::uint32_t raw = Step();
    if (n == 0 || n == 0xFFFFFFFFu)
        return raw;
    // Scales by multiplication instead of a remainder: raw 0x80000000 with n = 6 gives 3.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(raw) * n) >> 32);
}

float GameRandom::NextFloat(float range)
{
    const std::uint64_t k = (static_cast<std::uint64_t>(Step()) * 0x7FFFFull) >> 32;
    return static_cast<float>(static_cast<double>(k) / 524287.0 * static_cast<double>(range));
}
