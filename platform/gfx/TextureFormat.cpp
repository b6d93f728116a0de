/*
 * Works out how texture levels are laid out in memory. Each format has a unit size, for a pixel or
 * for a 4 x 4 block, and pitch and row count are measured in those units.
 */
#include "platform/gfx/TextureFormat.h"

#include <algorithm>

namespace Platform {

bool IsCompressed(TextureFormat format)
{
    return format == TextureFormat::DXT1 || format == TextureFormat::DXT3 || format == TextureFormat::DXT5;
}

std::uint32_t FormatUnitBytes(TextureFormat format)
{
    switch (format) {
    case TextureFormat::DXT1: return 8;
    case TextureFormat::DXT3:
    case TextureFormat::DXT5: return 16;
    case TextureFormat::R3G3B2:
    case TextureFormat::A8: return 1;
    case TextureFormat::A8R3G3B2:
    case TextureFormat::R5G6B5:
    case TextureFormat::X1R5G5B5:
    case TextureFormat::A1R5G5B5:
    case TextureFormat::A4R4G4B4:
    case TextureFormat::X4R4G4B4: return 2;
    case TextureFormat::R8G8B8: return 3;
    case TextureFormat::A8R8G8B8:
    case TextureFormat::X8R8G8B8:
    case TextureFormat::A2B10G10R10:
    case TextureFormat::A8B8G8R8:
    case TextureFormat::X8B8G8R8:
    case TextureFormat::G16R16:
    case TextureFormat::A2R10G10B10: return 4;
    case TextureFormat::A16B16G16R16: return 8;
    case TextureFormat::Unknown: break;
    }
    return 0;
}

std::uint32_t LevelPitch(TextureFormat format, std::uint32_t width)
{
    // Partial blocks round up: a DXT1 level 10 pixels wide needs (10 + 3) / 4 = 3 blocks, so 3 * 8
    // = 24 bytes.
    if (IsCompressed(format))
        return std::max(1u, (width + 3) / 4) * FormatUnitBytes(format);
    return std::max(1u, width) * FormatUnitBytes(format);
}

std::uint32_t LevelRows(TextureFormat format, std::uint32_t height)
{
    return IsCompressed(format) ? std::max(1u, (height + 3) / 4) : std::max(1u, height);
}

std::uint32_t LevelDimension(std::uint32_t size, std::uint32_t level)
{
    // Shifting a 32-bit value by 32 or more is undefined, so those levels go straight to 1. A size
    // of 256 gives 32 at level 3 and 1 from level 8 on.
    return level >= 32 ? 1u : std::max(1u, size >> level);
}

}  // namespace Platform
