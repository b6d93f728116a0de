/*
 * Hashes a text twelve bytes at a time into three 32-bit words and returns the last. Letters are
 * lowered as they are read, so no lowered copy is made, and the public functions differ only in
 * whether a backslash counts as a slash. The result depends on the constants, the shifts and the
 * order of the steps, so changing them breaks matches with hashes made earlier.
 */
#include "engine/core/NameHash.h"

#include <cstring>

namespace {

constexpr std::uint32_t kGoldenRatio = 0x9e3779b9u;
constexpr std::uint32_t kInitialValue = 2053u;

inline void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    // clang-format off
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
    // clang-format on
}

// Bytes enter as signed 8-bit values, sign-extended before the shift, which
// is what existing names were hashed with; the signedness of char varies, so
// it is made explicit.
template <bool MapBackslash>
inline std::uint32_t Byte(const char* k, std::size_t i)
{
    char ch = k[i];
    if (ch >= 'A' && ch <= 'Z')
        ch = static_cast<char>(ch - 'A' + 'a');
    else if (MapBackslash && ch == '\\')
        ch = '/';
    // For example 0xE9 becomes 0xFFFFFFE9, so adding it also changes the bits above its own byte.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(ch)));
}

template <bool MapBackslash>
std::uint32_t Lookup2(const char* k, std::size_t length)
{
    std::uint32_t a = kGoldenRatio;
    std::uint32_t b = kGoldenRatio;
    std::uint32_t c = kInitialValue;
    auto at = [&k](std::size_t i) { return Byte<MapBackslash>(k, i); };

    std::size_t remaining = length;
    while (remaining >= 12) {
        a += at(0) + (at(1) << 8) + (at(2) << 16) + (at(3) << 24);
        b += at(4) + (at(5) << 8) + (at(6) << 16) + (at(7) << 24);
        c += at(8) + (at(9) << 8) + (at(10) << 16) + (at(11) << 24);
        Mix(a, b, c);
        // k moves on with each block, so at(0) is again the first unread byte: 17 bytes leave 5,
        // and at(0) is then byte 12.
        k += 12;
        remaining -= 12;
    }

    // The full length goes in, not the remainder. The tail bytes of c start at shift 8, which
    // leaves its low byte to the length.
    c += static_cast<std::uint32_t>(length);
    // With 5 bytes left, at(4) goes into b, then the fall-through adds at(3) down to at(0) into a.
    switch (remaining) {
    case 11: c += at(10) << 24; [[fallthrough]];
    case 10: c += at(9) << 16; [[fallthrough]];
    case 9: c += at(8) << 8; [[fallthrough]];
    case 8: b += at(7) << 24; [[fallthrough]];
    case 7: b += at(6) << 16; [[fallthrough]];
    case 6: b += at(5) << 8; [[fallthrough]];
    case 5: b += at(4); [[fallthrough]];
    case 4: a += at(3) << 24; [[fallthrough]];
    case 3: a += at(2) << 16; [[fallthrough]];
    case 2: a += at(1) << 8; [[fallthrough]];
    case 1: a += at(0); break;
    default: break;
    }
    Mix(a, b, c);
    return c;
}

}  // namespace

// A null text counts as empty whatever length says; otherwise exactly length bytes are read and no
// terminator is needed.
std::uint32_t HashNameLower(const char* text, std::size_t length)
{
    return Lookup2<false>(text ? text : "", text ? length : 0);
}

std::uint32_t HashNameLower(const char* text) { return HashNameLower(text, text ? std::strlen(text) : 0); }

std::uint32_t HashPathLower(const char* text, std::size_t length)
{
    return Lookup2<true>(text ? text : "", text ? length : 0);
}

std::uint32_t HashPathLower(const char* text) { return HashPathLower(text, text ? std::strlen(text) : 0); }
