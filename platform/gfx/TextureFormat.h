#pragma once

#include <cstdint>

namespace Platform {

// The texture formats a device texture can have; names give the channels from
// the most significant bits down (X: unused, reads as opaque alpha).
enum class TextureFormat : std::uint8_t {
    Unknown,
    DXT1,
    DXT3,
    DXT5,
    R8G8B8,
    R3G3B2,
    A8R3G3B2,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    A8,
    X4R4G4B4,
    A2B10G10R10,
    A8B8G8R8,
    X8B8G8R8,
    G16R16,
    A2R10G10B10,
    A16B16G16R16,
};

bool IsCompressed(TextureFormat format);
// Bytes per pixel of an uncompressed format, bytes per 4 x 4 block of a compressed one.
std::uint32_t FormatUnitBytes(TextureFormat format);
// Row pitch and row count of one level (block rows for a compressed format),
// never less than one.
std::uint32_t LevelPitch(TextureFormat format, std::uint32_t width);
std::uint32_t LevelRows(TextureFormat format, std::uint32_t height);
// The size of level `level` of a chain whose level 0 has `size`, at least 1.
std::uint32_t LevelDimension(std::uint32_t size, std::uint32_t level);

}  // namespace Platform
