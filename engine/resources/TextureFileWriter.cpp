/*
 * Builds complete DDS, Tex2 and Tex1 files in memory. Each writer starts from a zeroed header,
 * stores its fields at their offsets in little-endian order and appends the pixel data, so a field
 * it does not write stays 0. DescribeDds prepares a description that WriteDDSFile can take. The
 * Tex writers compare the pixel data with the header first, while WriteDDSFile writes what it is
 * given.
 */
#include "engine/resources/TextureFileWriter.h"

#include "engine/resources/DDSFormat.h"
#include "engine/resources/LittleEndian.h"

namespace Brimsel::TextureFileFormat {

using LittleEndian::WriteU16;
using LittleEndian::WriteU32;

std::optional<DdsDescription> DescribeDds(TextureFormat format, std::uint32_t width, std::uint32_t height,
                                          std::uint32_t mipCount)
{
    DdsDescription description;
    description.width = width;
    description.height = height;
    description.mipCount = mipCount;
    // The DXT formats need only a FourCC and return with their masks at 0; the rest are described
    // through their PixelFormat.
    switch (format) {
    case TextureFormat::DXT1: description.fourCC = Dds::kFourCCDxt1; return description;
    case TextureFormat::DXT3: description.fourCC = Dds::kFourCCDxt3; return description;
    case TextureFormat::DXT5: description.fourCC = Dds::kFourCCDxt5; return description;
    default: break;
    }
    const PixelFormat pixel = PixelFormatOf(format);
    const std::uint32_t bits = PixelBits(pixel);
    // The masks are 32-bit fields, so a wider format cannot be expressed.
    if (pixel.family != kFamilyUncompressed || bits == 0 || bits > 32)
        return std::nullopt;
    description.rgbBitCount = bits;
    // Channels are laid out from the highest bit down. For red 5, green 6, blue 5 the shift goes
    // from 16 to 11, 5 and 0, which gives the masks 0xf800, 0x07e0 and 0x001f.
    std::uint32_t shift = bits;
    for (const ChannelPair& pair : pixel.channels) {
        shift -= pair.bits;
        // A 32-bit channel has its own case because shifting a 32-bit value by 32 is undefined.
        const std::uint32_t mask = pair.bits >= 32 ? 0xffffffffu : ((1u << pair.bits) - 1) << shift;
        switch (pair.channel) {
        case kChannelRed: description.redMask = mask; break;
        case kChannelGreen: description.greenMask = mask; break;
        case kChannelBlue: description.blueMask = mask; break;
        case kChannelAlpha: description.alphaMask = mask; break;
        // Padding has no mask but still uses up its bits: after 8 bits of it in a 32-bit format,
        // an 8-bit red starts at bit 16.
        default: break;
        }
    }
    return description;
}

std::vector<std::uint8_t> WriteDDSFile(const DdsDescription& description, std::span<const std::uint8_t> pixels)
{
    std::vector<std::uint8_t> file(Dds::kDataStart, 0);
    std::uint8_t* bytes = file.data();
    std::uint32_t flags =
        Dds::kFlagCaps | Dds::kFlagHeight | Dds::kFlagWidth | Dds::kFlagPixelFormat | description.extraFlags;
    std::uint32_t caps = Dds::kCapsTexture;
    // A single level sets neither the flag nor the caps, though the count itself is still written
    // below.
    if (description.mipCount > 1) {
        flags |= Dds::kFlagMipCount;
        caps |= Dds::kCapsComplex | Dds::kCapsMipMap;
    }
    if (description.depth > 1)
        flags |= Dds::kFlagDepth;
    if (description.caps2 != 0)
        caps |= Dds::kCapsComplex;

    WriteU32(bytes, Dds::kMagic);
    WriteU32(bytes + Dds::kHeaderSizeField, Dds::kHeaderSize);
    WriteU32(bytes + Dds::kFlagsField, flags);
    WriteU32(bytes + Dds::kHeightField, description.height);
    WriteU32(bytes + Dds::kWidthField, description.width);
    WriteU32(bytes + Dds::kPitchField, description.pitchOrLinearSize);
    // A depth of 1 is stored as 0, in step with the depth flag left unset above.
    WriteU32(bytes + Dds::kDepthField, description.depth > 1 ? description.depth : 0);
    WriteU32(bytes + Dds::kMipCountField, description.mipCount);
    WriteU32(bytes + Dds::kPixelFormatSizeField, Dds::kPixelFormatSize);
    // A FourCC and masks exclude each other; with a FourCC the bit count and mask fields stay 0.
    if (description.fourCC != 0) {
        WriteU32(bytes + Dds::kPixelFlagsField, Dds::kPixelFourCC);
        WriteU32(bytes + Dds::kFourCCField, description.fourCC);
    } else {
        // A description with only an alpha mask gets the alpha flag without the RGB one.
        const bool hasColour = (description.redMask | description.greenMask | description.blueMask) != 0;
        std::uint32_t pixelFlags = hasColour ? Dds::kPixelRgb : 0;
        if (description.alphaMask != 0)
            pixelFlags |= Dds::kPixelAlpha;
        WriteU32(bytes + Dds::kPixelFlagsField, pixelFlags);
        WriteU32(bytes + Dds::kBitCountField, description.rgbBitCount);
        WriteU32(bytes + Dds::kRedMaskField, description.redMask);
        WriteU32(bytes + Dds::kGreenMaskField, description.greenMask);
        WriteU32(bytes + Dds::kBlueMaskField, description.blueMask);
        WriteU32(bytes + Dds::kAlphaMaskField, description.alphaMask);
    }
    WriteU32(bytes + Dds::kCapsField, caps);
    WriteU32(bytes + Dds::kCaps2Field, description.caps2);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

std::vector<std::uint8_t> WriteTex2File(const Tex2Header& header, std::span<const std::uint8_t> pixels)
{
    const std::optional<std::uint64_t> expected = Tex2PayloadBytes(header);
    // An expected size of 0 is refused as well, since ReadTex2 does not accept a file without
    // pixel data.
    if (!expected || *expected == 0 || *expected != pixels.size())
        return {};
    std::vector<std::uint8_t> file(Tex2::kHeaderSize, 0);
    std::uint8_t* bytes = file.data();
    WriteU16(bytes + Tex2::kVersionField, Tex2::kVersion);
    WriteU32(bytes + Tex2::kFormatCodeField, header.formatCode);
    bytes[Tex2::kLog2WidthField] = header.log2Width;
    bytes[Tex2::kLog2HeightField] = header.log2Height;
    bytes[Tex2::kLevelCountField] = header.levelCount;
    WriteU16(bytes + Tex2::kImageWidthField, header.imageWidth);
    WriteU16(bytes + Tex2::kImageHeightField, header.imageHeight);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

std::vector<std::uint8_t> WriteTex1File(const Tex1Header& header, std::span<const std::uint8_t> pixels)
{
    const std::optional<std::uint64_t> expected = Tex1PayloadBytes(header);
    // Here an expected size of 0 means there is no length to compare with, so any non-empty pixel
    // data passes. Otherwise the sizes must be equal.
    if (!expected || pixels.empty() || (*expected != 0 && *expected != pixels.size()))
        return {};
    std::vector<std::uint8_t> file(Tex1::kHeaderSize, 0);
    std::uint8_t* bytes = file.data();
    bytes[Tex1::kLog2WidthField] = header.log2Width;
    bytes[Tex1::kLog2HeightField] = header.log2Height;
    bytes[Tex1::kPixelTypeField] = header.pixelType;
    WriteU16(bytes + Tex1::kImageWidthField, header.imageWidth);
    WriteU16(bytes + Tex1::kImageHeightField, header.imageHeight);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

}  // namespace Brimsel::TextureFileFormat
