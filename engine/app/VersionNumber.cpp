#include "engine/app/VersionNumber.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Brimsel {
namespace {

std::int32_t Saturate(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// atoi's reading (leading blanks and a sign, digits up to the first other
// character), but saturating instead of overflowing.
std::int32_t LeadingInteger(const char* text)
{
    errno = 0;
    return Saturate(std::strtoll(text, nullptr, 10));
}

std::int32_t Tenfold(std::int32_t value)
{
    return Saturate(static_cast<std::int64_t>(value) * 10);
}

}  // namespace

VersionParts ParseVersionParts(const char* text)
{
    const char* source = text ? text : "";
    VersionParts parts;
    parts.major = LeadingInteger(source);
    const char* firstDot = std::strchr(source, '.');
    if (!firstDot)
        return parts;

    const char* minorText = firstDot + 1;
    parts.minor = LeadingInteger(minorText);
    const char* secondDot = std::strchr(minorText, '.');
    const std::size_t minorLength =
        secondDot ? static_cast<std::size_t>(secondDot - minorText) : std::strlen(minorText);
    if (minorLength == 1)
        parts.minor = Tenfold(parts.minor);

    if (secondDot) {
        const char* patchText = secondDot + 1;
        parts.patch = LeadingInteger(patchText);
        if (std::strlen(patchText) == 1)
            parts.patch = Tenfold(parts.patch);
    }
    return parts;
}

std::int32_t PackVersionParts(const VersionParts& parts)
{
    const std::int64_t packed = (static_cast<std::int64_t>(parts.major) * 100 + parts.minor) * 100 + parts.patch;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(packed));
}

}  // namespace Brimsel
