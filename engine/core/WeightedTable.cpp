/*
 * Keeps a running total of weights beside each value, so that a pick needs one random number and
 * one walk from the front.
 */
#include "engine/core/WeightedTable.h"

#include "engine/core/GameRandom.h"

void WeightedTable::Add(std::uint32_t value, std::int32_t weight)
{
    const std::uint32_t before = m_entries.empty() ? 0u : static_cast<std::uint32_t>(m_entries.back().cumulativeWeight);
    // The running total wraps in 32 bits rather than overflowing.
    const auto cumulative = static_cast<std::int32_t>(before + static_cast<std::uint32_t>(weight));
    m_entries.push_back(Entry{value, weight, cumulative});
}

std::uint32_t WeightedTable::Pick() const
{
    if (m_entries.empty())
        return 0;
    const auto total = static_cast<std::uint32_t>(m_entries.back().cumulativeWeight);
    const auto r = static_cast<std::int32_t>(GlobalRandom.NextInt(total));
    // Weights 1 and 3 accumulate to 1 and 4: a draw of 0 takes the first entry, 1 to 3 the second.
    // The order must stay as added, because the totals build on it.
    for (const Entry& entry : m_entries) {
        if (entry.cumulativeWeight > r)
            return entry.value;
    }
    return m_entries.front().value;
}
