/*
 * Reads a Tex1 file into an object that owns a copy of the pixel data. ReadTex1 fills a header
 * from fixed offsets, has Tex1PayloadBytes judge it and compares the result with the bytes
 * present. Only after that does it index the format table and shift by the log2 sizes, because
 * both rely on the ranges checked there.
 */
#include "engine/resources/Tex1Data.h"

#include "engine/resources/LittleEndian.h"

#include <array>

namespace Brimsel::TextureFileFormat {

namespace {

using namespace PixelChannels;

constexpr PixelFormat Format(std::uint8_t family, std::uint8_t variant, ChannelPair a, ChannelPair b, ChannelPair c,
                             ChannelPair d = {})
{
    return MakePixelFormat(family, variant, a, b, c, d);
}

// Indexed by pixel type, so the order must agree with Tex1BitsPerPixel. The channel bits of an
// uncompressed entry add up to the size given there (type 17: 5 + 6 + 5 = 16); for
// kFamilyOtherCompressed the variant equals it.
constexpr std::array<PixelFormat, Tex1::kPixelTypeCount> kFormats = {
    Format(kFamilyUncompressed, 0, B(8), G(8), R(8)),
    Format(kFamilyUncompressed, 0, A(8), B(8), G(8), R(8)),
    Format(kFamilyUncompressed, 0, A(8), B(8), G(8), R(8)),
    Format(kFamilyUncompressed, 0, A(1), B(5), G(5), R(5)),
    Format(kFamilyUncompressed, 0, A(4), B(4), G(4), R(4)),
    Format(kFamilyOtherCompressed, 8, A(8), B(8), G(8), R(8)),
    Format(kFamilyOtherCompressed, 4, A(8), B(8), G(8), R(8)),
    Format(kFamilyOtherCompressed, 8, A(1), B(5), G(5), R(5)),
    Format(kFamilyOtherCompressed, 4, A(1), B(5), G(5), R(5)),
    Format(kFamilyOtherCompressed, 8, A(4), B(4), G(4), R(4)),
    Format(kFamilyOtherCompressed, 4, A(4), B(4), G(4), R(4)),
    Format(kFamilyPvrtc, 2, R(8), G(8), B(8), A(8)),
    Format(kFamilyPvrtc, 4, R(8), G(8), B(8), A(8)),
    Format(kFamilyPvrtc, 2, R(8), G(8), B(8)),
    Format(kFamilyPvrtc, 4, R(8), G(8), B(8)),
    Format(kFamilyUncompressed, 0, R(5), G(5), B(5), A(1)),
    Format(kFamilyUncompressed, 0, R(4), G(4), B(4), A(4)),
    Format(kFamilyUncompressed, 0, R(5), G(6), B(5)),
};

}  // namespace

Tex1Data::Tex1Data(const TextureInfo& description, std::span<const std::uint8_t> payload)
    : m_payload(payload.begin(), payload.end())
{
    info = description;
}

// Face and level are ignored: there is one image. The pointer refers to the object's own buffer
// and lasts no longer than the object.
const std::uint8_t* Tex1Data::GetLevel(std::uint32_t, std::uint32_t, std::size_t& length) const
{
    length = m_payload.size();
    return m_payload.data();
}

std::unique_ptr<Tex1Data> ReadTex1(std::span<const std::uint8_t> file)
{
    // A file of just the header is refused as well, so at least one payload byte exists from here
    // on.
    if (file.size() <= Tex1::kHeaderSize)
        return nullptr;
    const std::uint8_t* bytes = file.data();
    Tex1Header header;
    header.log2Width = bytes[Tex1::kLog2WidthField];
    header.log2Height = bytes[Tex1::kLog2HeightField];
    header.pixelType = bytes[Tex1::kPixelTypeField];
    header.imageWidth = LittleEndian::ReadU16(bytes + Tex1::kImageWidthField);
    header.imageHeight = LittleEndian::ReadU16(bytes + Tex1::kImageHeightField);
    const std::optional<std::uint64_t> payloadBytes = Tex1PayloadBytes(header);
    if (!payloadBytes)
        return nullptr;
    const std::uint64_t stored = file.size() - Tex1::kHeaderSize;
    // 0 stands for types 11 to 14, whose length is not checked. Otherwise it must match exactly: a
    // 4x4 image of type 3 needs 4 rows of 8 bytes, so a 44-byte file.
    if (*payloadBytes != 0 && *payloadBytes != stored)
        return nullptr;

    TextureInfo description;
    description.pixelFormat = kFormats[header.pixelType];
    // The log2 sizes are at most 15 by now, so the largest result, 32768, fits in 16 bits.
    description.width = static_cast<std::uint16_t>(1u << header.log2Width);
    description.height = static_cast<std::uint16_t>(1u << header.log2Height);
    description.imageWidth = header.imageWidth;
    description.imageHeight = header.imageHeight;
    return std::make_unique<Tex1Data>(description, file.subspan(Tex1::kHeaderSize));
}

}  // namespace Brimsel::TextureFileFormat
