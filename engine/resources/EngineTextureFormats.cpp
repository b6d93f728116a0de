/*
 * Works out how many bytes of pixel data a Tex2 or Tex1 header calls for. Two lookups turn the
 * format code or pixel type into bits per pixel, and the payload functions test the header fields
 * before they do the size arithmetic. Tex2 adds up its levels, while Tex1 has a single image.
 */
#include "engine/resources/EngineTextureFormats.h"

#include <algorithm>

namespace Brimsel::TextureFileFormat {

namespace {

std::uint32_t Tex2BitsPerPixel(std::uint32_t formatCode)
{
    switch (formatCode & Tex2::kClassMask) {
    case Tex2::kClassUncompressed:
        switch (formatCode & Tex2::kTypeMask) {
        case 1:
        case 6: return 24;
        case 2:
        case 8:
        case 9: return 32;
        case 3:
        case 4:
        case 5:
        case 7:
        case 10:
        case 11: return 16;
        default: return 2;
        }
    case Tex2::kClassPvrtc2: return 2;
    case Tex2::kClassPvrtc4: return 4;
    // 0 marks an unknown class, which Tex2PayloadBytes refuses.
    default: return 0;
    }
}

std::uint32_t Tex1BitsPerPixel(std::uint8_t type)
{
    switch (type) {
    case 0: return 24;
    case 1:
    case 2: return 32;
    case 3:
    case 4:
    case 15:
    case 16:
    case 17: return 16;
    case 5:
    case 7:
    case 9: return 8;
    // Types 11 to 14 would land here too, but Tex1PayloadBytes returns before asking for them.
    default: return 4;  // 6, 8 and 10
    }
}

}  // namespace

std::uint64_t Tex2LevelBytes(const Tex2Header& header, std::uint32_t level)
{
    // Clamped because this function can be called without Tex2PayloadBytes; it keeps the shifts
    // below in range.
    const std::uint32_t log2Width = std::min<std::uint32_t>(header.log2Width, kMaxLog2Size);
    const std::uint32_t log2Height = std::min<std::uint32_t>(header.log2Height, kMaxLog2Size);
    // Each side halves per level and then stays at 1: an 8x2 texture has a 2x1 level 2, which is 4
    // bytes at 16 bits per pixel.
    const std::uint64_t w = level < log2Width ? std::uint64_t{1} << (log2Width - level) : 1;
    const std::uint64_t h = level < log2Height ? std::uint64_t{1} << (log2Height - level) : 1;
    return w * h * Tex2BitsPerPixel(header.formatCode) / 8;
}

std::optional<std::uint64_t> Tex2PayloadBytes(const Tex2Header& header)
{
    if (header.log2Width > kMaxLog2Size || header.log2Height > kMaxLog2Size)
        return std::nullopt;
    // A full chain down to 1x1 has one level more than the larger log2 size, so 256x64 allows 9.
    if (header.levelCount > std::max(header.log2Width, header.log2Height) + 1)
        return std::nullopt;
    if (Tex2BitsPerPixel(header.formatCode) == 0)
        return std::nullopt;
    std::uint64_t total = 0;
    for (std::uint32_t level = 0; level < header.levelCount; ++level)
        total += Tex2LevelBytes(header, level);
    return total;
}

std::optional<std::uint64_t> Tex1PayloadBytes(const Tex1Header& header)
{
    if (header.pixelType >= Tex1::kPixelTypeCount || header.log2Width > kMaxLog2Size ||
        header.log2Height > kMaxLog2Size)
        return std::nullopt;
    if (header.pixelType >= 11 && header.pixelType <= 14)
        return 0;
    // Each row is rounded up to whole bytes: one 4-bit pixel still takes (4 + 7) / 8 = 1 byte.
    const std::uint64_t rowBits = (std::uint64_t{1} << header.log2Width) * Tex1BitsPerPixel(header.pixelType);
    return (std::uint64_t{1} << header.log2Height) * ((rowBits + 7) / 8);
}

}  // namespace Brimsel::TextureFileFormat
