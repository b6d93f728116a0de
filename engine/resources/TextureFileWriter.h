#pragma once

#include "engine/render/PixelFormat.h"
#include "engine/resources/EngineTextureFormats.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Writers of the three texture file formats, for the asset builder and for
// test fixtures. Each writes the layout its reader expects.
namespace Brimsel::TextureFileFormat {

struct DdsDescription {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint32_t depth = 1;  // written, with its flag, when above 1
    std::uint32_t mipCount = 1;
    std::uint32_t fourCC = 0;  // non-zero for a compressed file; the masks are then unused
    std::uint32_t rgbBitCount = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    std::uint32_t caps2 = 0;
    // Neither the pitch nor the linear-size flag is set unless asked for:
    // the computed level sizes are the safe ones.
    std::uint32_t extraFlags = 0;
    std::uint32_t pitchOrLinearSize = 0;
};

// The DDS description of a device format: its FourCC, or the bit count and
// channel masks read from its channel pairs. nullopt for formats wider than
// 32 bits.
std::optional<DdsDescription> DescribeDds(TextureFormat format, std::uint32_t width, std::uint32_t height,
                                          std::uint32_t mipCount = 1);

// Header plus the given pixel data, levels one after the other.
std::vector<std::uint8_t> WriteDDSFile(const DdsDescription& description, std::span<const std::uint8_t> pixels);

// Both give an empty buffer when the header would be refused or the pixel
// data is not the size the header calls for.
std::vector<std::uint8_t> WriteTex2File(const Tex2Header& header, std::span<const std::uint8_t> pixels);
std::vector<std::uint8_t> WriteTex1File(const Tex1Header& header, std::span<const std::uint8_t> pixels);

}  // namespace Brimsel::TextureFileFormat
