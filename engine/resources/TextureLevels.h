#pragma once

#include "engine/render/PixelFormat.h"
#include "engine/render/TextureInfo.h"

#include <cstddef>
#include <cstdint>

// Size and level arithmetic for filling a device texture from a decoded
// image, kept apart from the device so that it can be tested on its own.
namespace Brimsel {

// Width or height of a level: halved per level, never below 1.
std::uint32_t LevelExtent(std::uint32_t extent, std::uint32_t level);

// Levels of a full chain: halve both sizes until both are 0, counting steps.
std::uint32_t FullMipChainLength(std::uint32_t width, std::uint32_t height);

// The levels a texture gets: the requested count (0 = as many as the image
// has), limited to a full chain and to the levels the image holds. 0 means
// the image holds no level, so nothing is to be created.
std::uint32_t ChooseLevelCount(std::uint32_t requested, const TextureInfo& image);

// Bytes a level holds packed, in 64 bits since sizes come from headers; 0 for
// families whose size is not known here.
std::uint64_t LevelByteCount(const PixelFormat& format, std::uint32_t width, std::uint32_t height, std::uint32_t level);

// Rows of a level as the device lays them out: pixel rows, or rows of 4x4
// blocks for DXT (a partial block row counts), at least 1.
std::uint32_t LevelRowCount(const PixelFormat& format, std::uint32_t height, std::uint32_t level);

enum class LevelCopy {
    Whole,  // source and destination have the same layout
    RowByRow,  // uncompressed rows of another size, each cut to the pitch
    Skipped,  // a compressed level whose size does not match
};

// Copies one level's bytes into a locked destination of rows x pitch bytes.
// Never reads past source + length nor writes past rows x pitch.
LevelCopy CopyLevelRows(std::uint8_t* destination, std::size_t pitch, const std::uint8_t* source, std::size_t length,
                        std::uint32_t rows, std::uint8_t family);

}  // namespace Brimsel
