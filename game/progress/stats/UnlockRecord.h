#pragma once

#include <cstdint>
#include <map>
#include <string>

// An achievement id (starting with a digit) or an item name waiting for, or
// done with, its unlock banner.
struct UnlockRecord {
    std::string name;
    float timer = 0.0f;  // seconds left of the banner

    bool operator==(const UnlockRecord&) const = default;
};

// Longest unlock name kept; a longer one is refused rather than cut.
constexpr std::size_t kMaxUnlockNameLength = 127;

// Unlocks by the HashNameLower of their names.
using UnlockMap = std::map<std::uint32_t, UnlockRecord>;
