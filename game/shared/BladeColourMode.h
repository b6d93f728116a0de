#pragma once

#include <cstdint>

// How the blade colour moves through its key colours. The blade items name
// it in their data and the slashes act on it.
enum class BladeColourMode : std::int32_t {
    NONE = 0,  // the keys spread along each trail
    LERP = 1,  // the colour runs through the keys over time
    PER_SLASH = 2,  // each stroke takes the next key
    CONTINUOUS = 3,  // stored; nothing moves the colour
};

// "NONE", "LERP", "PER_SLASH", "CONTINUOUS" in any letter case; anything else,
// or no text, is NONE.
BladeColourMode ParseBladeColourMode(const char* name);
