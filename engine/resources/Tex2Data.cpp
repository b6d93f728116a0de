/*
 * Turns the bytes of a Tex2 file into an image description and a private copy of its pixel data.
 * ReadTex2 checks the version and the length against the header before it builds a Tex2Data. The
 * constructor then walks the levels once to note where each one starts, and GetLevel answers from
 * those tables.
 */
#include "engine/resources/Tex2Data.h"

#include "engine/resources/LittleEndian.h"

#include <array>

namespace Brimsel::TextureFileFormat {

namespace {

using namespace PixelChannels;

using Pairs = std::array<ChannelPair, 4>;

// The order of the pairs matters: types 2 and 8 hold the same four 8-bit channels and differ only
// in order. A type outside 1 to 11 gives four empty pairs.
Pairs PairsOfType(std::uint32_t type)
{
    switch (type) {
    case 1: return {R(8), G(8), B(8), {}};
    case 2: return {R(8), G(8), B(8), A(8)};
    case 3: return {R(5), G(5), B(5), A(1)};
    case 4: return {R(4), G(4), B(4), A(4)};
    case 5: return {R(5), G(6), B(5), {}};
    case 6: return {B(8), G(8), R(8), {}};
    case 7: return {A(1), R(5), G(5), B(5)};
    case 8: return {A(8), R(8), G(8), B(8)};
    case 9: return {X(8), R(8), G(8), B(8)};
    case 10: return {R(5), G(5), B(5), X(1)};
    case 11: return {A(4), R(4), G(4), B(4)};
    default: return {};
    }
}

// The class bits choose family and variant, the type bits the channels. An uncompressed code keeps
// the family and variant a new PixelFormat starts with.
PixelFormat FormatOf(std::uint32_t formatCode)
{
    PixelFormat format;
    switch (formatCode & Tex2::kClassMask) {
    case Tex2::kClassPvrtc2:
        format.family = kFamilyPvrtc;
        format.variant = 2;
        break;
    case Tex2::kClassPvrtc4:
        format.family = kFamilyPvrtc;
        format.variant = 4;
        break;
    default:  // uncompressed; no other class gets this far
        break;
    }
    format.channels = PairsOfType(formatCode & Tex2::kTypeMask);
    return format;
}

}  // namespace

Tex2Data::Tex2Data(const TextureInfo& description, const Tex2Header& header, std::span<const std::uint8_t> payload)
    : m_payload(payload.begin(), payload.end())
{
    info = description;
    std::size_t offset = 0;
    // Levels lie back to back, so each offset is the sum of the sizes before it: levels of 64, 16
    // and 4 bytes start at 0, 64 and 80.
    for (std::uint32_t level = 0; level < header.levelCount; ++level) {
        const auto bytes = static_cast<std::size_t>(Tex2LevelBytes(header, level));
        m_levelOffsets.push_back(offset);
        m_levelBytes.push_back(bytes);
        offset += bytes;
    }
}

const std::uint8_t* Tex2Data::GetLevel(std::uint32_t, std::uint32_t level, std::size_t& length) const
{
    length = 0;
    if (level >= m_levelOffsets.size())
        return nullptr;
    length = m_levelBytes[level];
    return m_payload.data() + m_levelOffsets[level];
}

std::unique_ptr<Tex2Data> ReadTex2(std::span<const std::uint8_t> file)
{
    // A file of nothing but a header is refused too, and the subtraction in the length check below
    // cannot wrap.
    if (file.size() <= Tex2::kHeaderSize)
        return nullptr;
    const std::uint8_t* bytes = file.data();
    if (LittleEndian::ReadU16(bytes + Tex2::kVersionField) != Tex2::kVersion)
        return nullptr;

    Tex2Header header;
    header.formatCode = LittleEndian::ReadU32(bytes + Tex2::kFormatCodeField);
    header.log2Width = bytes[Tex2::kLog2WidthField];
    header.log2Height = bytes[Tex2::kLog2HeightField];
    header.levelCount = bytes[Tex2::kLevelCountField];
    header.imageWidth = LittleEndian::ReadU16(bytes + Tex2::kImageWidthField);
    header.imageHeight = LittleEndian::ReadU16(bytes + Tex2::kImageHeightField);
    const std::optional<std::uint64_t> payloadBytes = Tex2PayloadBytes(header);
    if (!payloadBytes || *payloadBytes != file.size() - Tex2::kHeaderSize)
        return nullptr;

    TextureInfo description;
    description.pixelFormat = FormatOf(header.formatCode);
    // The header stores exponents: 8 gives a width of 256. The image size is a separate pair of
    // fields.
    description.width = static_cast<std::uint16_t>(1u << header.log2Width);
    description.height = static_cast<std::uint16_t>(1u << header.log2Height);
    description.imageWidth = header.imageWidth;
    description.imageHeight = header.imageHeight;
    return std::make_unique<Tex2Data>(description, header, file.subspan(Tex2::kHeaderSize));
}

}  // namespace Brimsel::TextureFileFormat
