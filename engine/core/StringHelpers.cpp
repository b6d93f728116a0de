/*
 * Wraps C text routines so that null input and oversized results have defined outcomes.
 */
#include "engine/core/StringHelpers.h"

#include "engine/core/ScalarMath.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// Reading in 64 bits leaves room to clamp: "3000000000" gives 2147483647. Text without leading
// digits gives 0.
std::int32_t ReadLeadingInt32(const char* text) { return SaturateToInt32(std::strtoll(text ? text : "", nullptr, 10)); }

int FormatString(char* buffer, std::size_t capacity, const char* format, ...)
{
    if (!buffer || capacity == 0)
        return 0;
    if (!format) {
        buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, capacity, format, args);
    va_end(args);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf reports the uncut length: with capacity 8 and 12 characters wanted, 7 were written
    // and 7 is returned.
    const std::size_t written =
        static_cast<std::size_t>(wanted) < capacity ? static_cast<std::size_t>(wanted) : capacity - 1;
    return static_cast<int>(written);
}

void AssignStringCopy(std::unique_ptr<char[]>& member, const char* text)
{
    if (!text)
        return;
    // Copy before the old array goes, in case text lies inside it.
    const std::size_t size = std::strlen(text) + 1;
    // If this allocation throws, member still holds its old array.
    auto copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), text, size);
    member = std::move(copy);
}
