/*
 * Splits a version text at its dots into three numbers and packs them into one integer. "1.6.1"
 * parses to 1, 60 and 10, which pack to 16010.
 */
#include "engine/app/VersionNumber.h"

#include "engine/core/ScalarMath.h"
#include "engine/core/StringHelpers.h"

#include <cstring>

namespace Brimsel {
namespace {

std::int32_t Tenfold(std::int32_t value) { return SaturateToInt32(static_cast<std::int64_t>(value) * 10); }

}  // namespace

VersionParts ParseVersionParts(const char* text)
{
    const char* source = text ? text : "";
    VersionParts parts;
    parts.major = ReadLeadingInt32(source);
    const char* firstDot = std::strchr(source, '.');
    if (!firstDot)
        return parts;

    const char* minorText = firstDot + 1;
    parts.minor = ReadLeadingInt32(minorText);
    const char* secondDot = std::strchr(minorText, '.');
    const std::size_t minorLength =
        secondDot ? static_cast<std::size_t>(secondDot - minorText) : std::strlen(minorText);
    // The length counts characters, not value: "1.6" gives minor 60, while "1.06" stays 6.
    if (minorLength == 1)
        parts.minor = Tenfold(parts.minor);

    if (secondDot) {
        const char* patchText = secondDot + 1;
        parts.patch = ReadLeadingInt32(patchText);
        // The patch part runs to the end of the text, so any character after the digit prevents
        // the tenfold.
        if (std::strlen(patchText) == 1)
            parts.patch = Tenfold(parts.patch);
    }
    return parts;
}

std::int32_t PackVersionParts(const VersionParts& parts)
{
    // 64-bit arithmetic holds the sum even for saturated parts; the unsigned cast then keeps the
    // low 32 bits.
    const std::int64_t packed = (static_cast<std::int64_t>(parts.major) * 100 + parts.minor) * 100 + parts.patch;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(packed));
}

}  // namespace Brimsel
