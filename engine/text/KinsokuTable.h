#pragma once

#include <cstdint>
#include <span>

// Kinsoku: the East Asian rules on which characters may not start or end a
// line of wrapped text.

inline constexpr std::uint8_t kNoBreakBefore = 1;  // must not start a line
inline constexpr std::uint8_t kNoBreakAfter = 2;  // must not end a line

struct KinsokuEntry {
    std::uint32_t codePoint;
    std::uint8_t flags;
};

// The whole table, in ascending code-point order.
std::span<const KinsokuEntry> KinsokuTable();

// The flags of a code point; 0 for one that is not in the table.
std::uint8_t KinsokuFlags(std::uint32_t codePoint);
