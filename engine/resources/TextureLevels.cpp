/*
 * Works out the sizes of mip levels and copies one level into memory with a row pitch.
 * Texture2D_D3D9 first limits its level count with ChooseLevelCount and LevelByteCount, then
 * passes each LevelRowCount to CopyLevelRows. Nothing is kept between calls.
 */
#include "engine/resources/TextureLevels.h"

#include "engine/resources/DxtDecoder.h"

#include <algorithm>
#include <cstring>

namespace Brimsel {

std::uint32_t LevelExtent(std::uint32_t extent, std::uint32_t level)
{
    // Shifting a 32-bit value by 32 or more is undefined, so such levels count as 0 and end up as
    // 1. An extent of 5 gives 5, 2, 1, 1.
    const std::uint32_t shifted = level < 32 ? extent >> level : 0;
    return std::max<std::uint32_t>(1, shifted);
}

std::uint32_t FullMipChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t steps = 0;
    // The larger side decides: 8 x 2 takes 4 steps. A size of 0 x 0 gives 0.
    while (width != 0 || height != 0) {
        width >>= 1;
        height >>= 1;
        ++steps;
    }
    return steps;
}

std::uint32_t ChooseLevelCount(std::uint32_t requested, const TextureInfo& image)
{
    std::uint32_t levels = requested != 0 ? requested : image.mipLevels;
    levels = std::min(levels, FullMipChainLength(image.width, image.height));
    return std::min<std::uint32_t>(levels, image.mipLevels);
}

std::uint64_t LevelByteCount(const PixelFormat& format, std::uint32_t width, std::uint32_t height, std::uint32_t level)
{
    const std::uint32_t w = LevelExtent(width, level);
    const std::uint32_t h = LevelExtent(height, level);
    if (format.family == kFamilyDxt)
        return DxtLevelBytes(format.variant, w, h);
    // Bits are rounded up to whole bytes, so 12 bits take 2.
    if (format.family == kFamilyUncompressed)
        return std::uint64_t{w} * h * ((PixelBits(format) + 7) / 8);
    return 0;
}

std::uint32_t LevelRowCount(const PixelFormat& format, std::uint32_t height, std::uint32_t level)
{
    std::uint32_t rows = level < 32 ? height >> level : 0;
    // Rounding up keeps the last, partial block row of heights that are not a
    // multiple of 4; otherwise the level's size would not match and it would
    // stay blank.
    if (format.family == kFamilyDxt)
        rows = (rows + 3) / 4;
    return std::max<std::uint32_t>(1, rows);
}

LevelCopy CopyLevelRows(std::uint8_t* destination, std::size_t pitch, const std::uint8_t* source, std::size_t length,
                        std::uint32_t rows, std::uint8_t family)
{
    if (rows == 0 || destination == nullptr)
        return LevelCopy::Skipped;
    // An exact match means the rows have no padding between them, so one copy does.
    if (std::size_t{rows} * pitch == length) {
        if (length != 0)
            std::memcpy(destination, source, length);
        return LevelCopy::Whole;
    }
    if (family != kFamilyUncompressed)
        return LevelCopy::Skipped;
    // Rounding down keeps the reads inside the source. With 48 bytes in 4 rows and a pitch of 16,
    // each row copies 12 bytes.
    const std::size_t sourceRow = length / rows;
    const std::size_t copied = std::min(sourceRow, pitch);
    if (copied != 0) {
        for (std::uint32_t row = 0; row < rows; ++row)
            std::memcpy(destination + row * pitch, source + row * sourceRow, copied);
    }
    return LevelCopy::RowByRow;
}

}  // namespace Brimsel
