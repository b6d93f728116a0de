#pragma once

#include <cstdint>
#include <vector>

// Picks one of several values by integer weights, drawing from GlobalRandom.
class WeightedTable {
public:
    struct Entry {
        std::uint32_t value = 0;
        std::int32_t weight = 0;
        // The sum of the weights of this entry and all before it.
        std::int32_t cumulativeWeight = 0;
    };

    // Appends an entry behind the others, continuing the running total.
    void Add(std::uint32_t value, std::int32_t weight);

    // The first entry whose cumulative weight exceeds a draw below the total,
    // else the first entry. An empty table draws nothing and gives 0.
    std::uint32_t Pick() const;

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_entries.size()); }
    const Entry& GetEntry(std::uint32_t index) const { return m_entries[index]; }

private:
    std::vector<Entry> m_entries;
};
