#pragma once

#include <cstdint>

namespace Brimsel {

struct VersionParts {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
};

// Reads a version text such as "1.6.1". A minor or patch part of exactly one
// character counts tenfold, so "1.6.1" and "1.60.10" are the same version.
// Absurd parts saturate instead of overflowing. Null reads as "".
VersionParts ParseVersionParts(const char* text);

// major x 10000 + minor x 100 + patch, wrapping like 32-bit arithmetic.
std::int32_t PackVersionParts(const VersionParts& parts);

}  // namespace Brimsel
