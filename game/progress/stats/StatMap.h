#pragma once

#include <cstdint>
#include <map>
#include <string>

// One named counter of the player's play.
struct StatEntry {
    std::string name;  // kept for writing the save file; lookups go by hash
    std::int32_t value = 0;

    bool operator==(const StatEntry&) const = default;
};

// Longest statistic name kept. The hash covers the whole name, so a longer
// one is refused rather than cut.
constexpr std::size_t kMaxStatNameLength = 67;

// Statistics by the HashNameLower of their names.
using StatMap = std::map<std::uint32_t, StatEntry>;
