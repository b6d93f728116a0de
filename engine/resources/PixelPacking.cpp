/*
 * Converts pixels by way of one 64-bit word each. Both directions walk the format's channels from
 * the top of the word down with a running shift; ArgbShift places the channel in the ARGB word and
 * Rescale changes its width. The functions for whole runs of pixels return nothing for a format
 * that CanPackPixels refuses, whereas UnpackPixel makes no such test and leaves it to its caller.
 */
#include "engine/resources/PixelPacking.h"

namespace Brimsel {

namespace {

// Shift of a channel's 8 bits within an ARGB word; -1 for padding.
int ArgbShift(std::uint8_t channel)
{
    switch (channel) {
    case kChannelAlpha: return 24;
    case kChannelRed: return 16;
    case kChannelGreen: return 8;
    case kChannelBlue: return 0;
    default: return -1;
    }
}

// Scales a value of `from` bits to `to` bits by repeating its bit pattern,
// so that all-ones stays all-ones and zero stays zero.
std::uint64_t Rescale(std::uint64_t value, std::uint32_t from, std::uint32_t to)
{
    // A `from` of 0 would keep the loop below from ever advancing.
    if (from == 0 || to == 0)
        return 0;
    if (from >= to)
        return value >> (from - to);
    std::uint64_t result = 0;
    std::int32_t filled = 0;
    while (filled < static_cast<std::int32_t>(to)) {
        // A negative shift means that only the top bits of the last copy still fit. Widening 10110
        // from 5 to 8 bits places 10110000, then 10110 >> 2 = 101, giving 10110101.
        const std::int32_t shift = static_cast<std::int32_t>(to) - filled - static_cast<std::int32_t>(from);
        result |= shift >= 0 ? value << shift : value >> -shift;
        filled += static_cast<std::int32_t>(from);
    }
    return result & ((std::uint64_t{1} << to) - 1);
}

std::uint32_t PixelBytes(const PixelFormat& format) { return PixelBits(format) / 8; }

}  // namespace

bool CanPackPixels(const PixelFormat& format)
{
    const std::uint32_t bits = PixelBits(format);
    return format.family == kFamilyUncompressed && bits != 0 && bits % 8 == 0 && bits <= 64;
}

std::vector<std::uint8_t> PackPixels(const PixelFormat& format, std::span<const std::uint32_t> argb)
{
    if (!CanPackPixels(format))
        return {};
    const std::uint32_t bytesPerPixel = PixelBytes(format);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(argb.size() * bytesPerPixel);
    for (const std::uint32_t colour : argb) {
        std::uint64_t word = 0;
        std::uint32_t shift = PixelBits(format);
        for (const ChannelPair& pair : format.channels) {
            // Lowered before the skip below, so that padding still takes up its bits. For 5, 6 and
            // 5 bits the shifts are 11, 5 and 0.
            shift -= pair.bits;
            const int source = ArgbShift(pair.channel);
            if (pair.bits == 0 || source < 0)
                continue;
            word |= Rescale(colour >> source & 0xff, 8, pair.bits) << shift;
        }
        for (std::uint32_t i = 0; i < bytesPerPixel; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    }
    return bytes;
}

std::uint32_t UnpackPixel(const PixelFormat& format, const std::uint8_t* pixel)
{
    const std::uint32_t bytesPerPixel = PixelBytes(format);
    std::uint64_t word = 0;
    // The limit of 8 keeps the shift within the 64-bit word for wider formats.
    for (std::uint32_t i = 0; i < bytesPerPixel && i < 8; ++i)
        word |= std::uint64_t{pixel[i]} << (8 * i);
    // Channels are ORed in, so alpha must start at 0 when the format supplies it.
    std::uint32_t argb = HasAlphaChannel(format) ? 0 : 0xff000000u;
    std::uint32_t shift = PixelBits(format);
    for (const ChannelPair& pair : format.channels) {
        shift -= pair.bits;
        const int target = ArgbShift(pair.channel);
        if (pair.bits == 0 || target < 0)
            continue;
        const std::uint64_t value = word >> shift & ((std::uint64_t{1} << pair.bits) - 1);
        argb |= static_cast<std::uint32_t>(Rescale(value, pair.bits, 8)) << target;
    }
    return argb;
}

std::vector<std::uint32_t> UnpackPixels(const PixelFormat& format, std::span<const std::uint8_t> bytes)
{
    // Also rules out a pixel size of 0, which would break the division and the loop below.
    if (!CanPackPixels(format))
        return {};
    const std::uint32_t bytesPerPixel = PixelBytes(format);
    std::vector<std::uint32_t> argb;
    argb.reserve(bytes.size() / bytesPerPixel);
    // Bytes at the end that do not make a whole pixel are left out.
    for (std::size_t at = 0; at + bytesPerPixel <= bytes.size(); at += bytesPerPixel)
        argb.push_back(UnpackPixel(format, bytes.data() + at));
    return argb;
}

}  // namespace Brimsel
