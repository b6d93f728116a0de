/*
 * Writes textures with the file writers, reads them back from memory and compares format, sizes
 * and bytes. In the table test one gradient is packed for each uncompressed format, WriteFile
 * picks the writer by route, and ReadTextureFile has to recognise the result by its content. Other
 * tests call a single reader directly to pin down its rules on masks, level chains, slices and
 * lengths. The last test builds bytes that two readers accept, to show which one is asked first.
 */
#include "engine/resources/DDSFormat.h"
#include "engine/resources/DDSTextureData.h"
#include "engine/resources/MemoryBlockTextureData.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/ProceduralImage.h"
#include "engine/resources/Tex1Data.h"
#include "engine/resources/Tex2Data.h"
#include "engine/resources/TextureFileReader.h"
#include "engine/resources/TextureFileWriter.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

using namespace Brimsel;
using namespace Brimsel::TextureFileFormat;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kWidth = 8;
constexpr std::uint32_t kHeight = 4;

// Every pixel differs, so a shifted or flipped row shows.
ProceduralImage TestImage() { return MakeGradient(kWidth, kHeight, 0x00000000, 0xffff0000, 0x8000ff00, 0x400000ff); }

// A refused level comes back as an empty vector, which is what the checks for a level or slice
// past the end look for. The bytes are copied, so the result may outlive data.
Bytes LevelBytes(const TextureSourceData& data, std::uint32_t face, std::uint32_t level)
{
    std::size_t length = 0;
    const std::uint8_t* bytes = data.GetLevel(face, level, length);
    return bytes == nullptr ? Bytes{} : Bytes(bytes, bytes + length);
}

// Names the writer a case goes through; its number appears in the failure trace.
enum class Route { Dds, Tex2, Tex1 };

struct FormatCase {
    TextureFormat format;
    Route route;
    std::uint8_t engineType;  // Tex2 or Tex1 pixel type
};

// A format that DescribeDds cannot express gives an empty file, which the reader refuses, so the
// case fails at its null check instead of crashing here.
Bytes WriteFile(const FormatCase& c, const Bytes& pixels)
{
    switch (c.route) {
    case Route::Dds: {
        const auto description = DescribeDds(c.format, kWidth, kHeight);
        return description ? WriteDDSFile(*description, pixels) : Bytes{};
    }
    // 3 and 2 are the log2 of 8 and 4 and must change together with kWidth and kHeight.
    case Route::Tex2: return WriteTex2File({Tex2::kClassUncompressed | c.engineType, 3, 2, 1, kWidth, kHeight}, pixels);
    case Route::Tex1: return WriteTex1File({3, 2, c.engineType, kWidth, kHeight}, pixels);
    }
    return {};
}

Bytes DxtPayload(TextureFormat format)
{
    // 8 x 4 pixels are two blocks, of 8 bytes each for DXT1 and 16 for the others.
    Bytes blocks(format == TextureFormat::DXT1 ? 16 : 32);
    // The factor is odd, so the values modulo 256 do not repeat within 32 bytes and a shifted
    // block shows.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return blocks;
}

TEST(TextureFileRoundTrip, EveryFileFormatRowLoadsWithItsPixels)
{
    const std::vector<FormatCase> cases = {
        {TextureFormat::DXT1, Route::Dds, 0},        {TextureFormat::DXT3, Route::Dds, 0},
        {TextureFormat::DXT5, Route::Dds, 0},        {TextureFormat::R8G8B8, Route::Tex2, 1},
        {TextureFormat::A8R3G3B2, Route::Dds, 0},    {TextureFormat::A8R8G8B8, Route::Dds, 0},
        {TextureFormat::A8R8G8B8, Route::Tex2, 8},   {TextureFormat::X8R8G8B8, Route::Dds, 0},
        {TextureFormat::X8R8G8B8, Route::Tex2, 9},   {TextureFormat::R5G6B5, Route::Tex2, 5},
        {TextureFormat::R5G6B5, Route::Tex1, 17},    {TextureFormat::X1R5G5B5, Route::Dds, 0},
        {TextureFormat::A1R5G5B5, Route::Dds, 0},    {TextureFormat::A1R5G5B5, Route::Tex2, 7},
        {TextureFormat::A4R4G4B4, Route::Dds, 0},    {TextureFormat::A4R4G4B4, Route::Tex2, 11},
        {TextureFormat::X4R4G4B4, Route::Dds, 0},    {TextureFormat::A2B10G10R10, Route::Dds, 0},
        {TextureFormat::A8B8G8R8, Route::Dds, 0},    {TextureFormat::A8B8G8R8, Route::Tex1, 1},
        {TextureFormat::A8B8G8R8, Route::Tex1, 2},   {TextureFormat::X8B8G8R8, Route::Dds, 0},
        {TextureFormat::A2R10G10B10, Route::Dds, 0},
    };
    const ProceduralImage image = TestImage();
    for (const FormatCase& c : cases) {
        SCOPED_TRACE("row " + std::to_string(static_cast<int>(c.format)) + " route " +
                     std::to_string(static_cast<int>(c.route)));
        const PixelFormat format = PixelFormatOf(c.format);
        const bool compressed = format.family == kFamilyDxt;
        // PackPixels returns nothing for compressed formats, so these get made-up blocks. That is
        // enough, because the bytes are compared as stored and are not decoded.
        const Bytes pixels = compressed ? DxtPayload(c.format) : PackPixels(format, image.pixels);
        const auto data = ReadTextureFile(WriteFile(c, pixels));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(FindTextureFormat(data->info.pixelFormat), c.format);
        EXPECT_EQ(data->info.width, kWidth);
        EXPECT_EQ(data->info.height, kHeight);
        EXPECT_EQ(data->info.imageWidth, kWidth);
        EXPECT_EQ(data->info.imageHeight, kHeight);
        EXPECT_EQ(data->info.kind, kTextureKind2D);
        EXPECT_EQ(data->info.mipLevels, 1);
        EXPECT_EQ(data->info.depth, 1);
        // File order is kept: the top row comes first, unflipped.
        EXPECT_EQ(LevelBytes(*data, 0, 0), pixels);
    }
}

TEST(TextureFileRoundTrip, FormatsWithEmptyChannelsFindNoRowThroughDds)
{
    // DDS masks keep the code of an empty channel, so these rows are only
    // reachable through memory blocks.
    for (const TextureFormat format : {TextureFormat::R8G8B8, TextureFormat::R5G6B5, TextureFormat::R3G3B2,
                                       TextureFormat::A8, TextureFormat::G16R16}) {
        const auto description = DescribeDds(format, kWidth, kHeight);
        ASSERT_TRUE(description);
        const Bytes pixels = PackPixels(PixelFormatOf(format), TestImage().pixels);
        const auto data = ReadDDS(WriteDDSFile(*description, pixels));
        ASSERT_NE(data, nullptr);
        // Only the table lookup fails; the file itself loads, and its bytes are checked next.
        EXPECT_EQ(FindTextureFormat(data->info.pixelFormat), TextureFormat::Unknown) << static_cast<int>(format);
        EXPECT_EQ(LevelBytes(*data, 0, 0), pixels);
    }
    // Its four 16-bit channels need 64 bits, which the 32-bit DDS masks cannot cover.
    EXPECT_FALSE(DescribeDds(TextureFormat::A16B16G16R16, kWidth, kHeight));

    const Bytes wide = PackPixels(PixelFormatOf(TextureFormat::A16B16G16R16), TestImage().pixels);
    TextureInfo info;
    info.pixelFormat = PixelFormatOf(TextureFormat::A16B16G16R16);
    info.width = kWidth;
    info.height = kHeight;
    const MemoryBlockTextureData block(wide.data(), info, wide.size());
    EXPECT_EQ(LevelBytes(block, 0, 0), wide);
    // A memory block ignores face and level: any pair gives the whole block, unlike the file
    // readers, which refuse one past the end.
    EXPECT_EQ(LevelBytes(block, 3, 7), wide);
    EXPECT_EQ(FindTextureFormat(block.info.pixelFormat), TextureFormat::A16B16G16R16);
}

TEST(TextureFileRoundTrip, DdsMasksGiveChannelPairs)
{
    // Writes a single pixel with the given masks and returns the format the reader makes of them.
    // The bit count is rounded up to whole bytes, and a refused file gives a default description,
    // which then fails the comparison.
    auto masksOf = [](std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        DdsDescription description;
        description.width = 1;
        description.height = 1;
        description.rgbBitCount = bits;
        description.redMask = r;
        description.greenMask = g;
        description.blueMask = b;
        description.alphaMask = a;
        const auto data = ReadDDS(WriteDDSFile(description, Bytes((bits + 7) / 8)));
        return data ? data->info.pixelFormat : PixelFormat{};
    };
    EXPECT_EQ(masksOf(32, 0xff0000, 0xff00, 0xff, 0xff000000), PixelFormatOf(TextureFormat::A8R8G8B8));
    EXPECT_EQ(masksOf(32, 0xff0000, 0xff00, 0xff, 0), PixelFormatOf(TextureFormat::X8R8G8B8));
    // A channel's width is the number of bits in its mask: 0xf800 has five, 0x7e0 six and 0x1f
    // five. The three use up all 16 bits, so alpha is left with width 0 but keeps its code.
    EXPECT_EQ(masksOf(16, 0xf800, 0x7e0, 0x1f, 0),
              MakePixelFormat(kFamilyUncompressed, 0, {5, kChannelRed}, {6, kChannelGreen}, {5, kChannelBlue},
                              {0, kChannelAlpha}));
}

TEST(TextureFileRoundTrip, DdsMipChainsAndKinds)
{
    // 64 x 64 DXT5 with 7 levels and neither pitch nor linear size.
    const auto description = DescribeDds(TextureFormat::DXT5, 64, 64, 7);
    ASSERT_TRUE(description);
    // 64 x 64 is 16 x 16 blocks of 16 bytes, 4096. Each level quarters that down to 4 x 4, and the
    // 2 x 2 and 1 x 1 levels still take one whole block.
    const std::vector<std::size_t> sizes = {4096, 1024, 256, 64, 16, 16, 16};
    Bytes payload;
    // Filling each level with its number plus one makes a wrong offset visible, not just a wrong
    // length.
    for (std::size_t level = 0; level < sizes.size(); ++level)
        payload.insert(payload.end(), sizes[level], static_cast<std::uint8_t>(level + 1));
    const auto dxt = ReadDDS(WriteDDSFile(*description, payload));
    ASSERT_NE(dxt, nullptr);
    EXPECT_EQ(dxt->info.mipLevels, 7);
    for (std::uint32_t level = 0; level < sizes.size(); ++level)
        EXPECT_EQ(LevelBytes(*dxt, 0, level), Bytes(sizes[level], static_cast<std::uint8_t>(level + 1)));
    EXPECT_TRUE(LevelBytes(*dxt, 0, 7).empty());

    // Linear size covers level 0; deeper levels keep their computed sizes.
    DdsDescription linear = *description;
    // The description and payload are otherwise the same as above, so a difference can only come
    // from the linear size.
    linear.extraFlags = Dds::kFlagLinearSize;
    linear.pitchOrLinearSize = 4096;
    const auto withLinear = ReadDDS(WriteDDSFile(linear, payload));
    ASSERT_NE(withLinear, nullptr);
    EXPECT_EQ(withLinear->info.mipLevels, 7);
    EXPECT_EQ(LevelBytes(*withLinear, 0, 1).size(), 1024u);

    // Pitch: (height >> i) x (pitch >> i).
    auto pitched = DescribeDds(TextureFormat::A8R8G8B8, 4, 4, 2);
    // Level 0 is 4 rows of 16 bytes, 64, and level 1 is 2 rows of 8, 16, which adds up to the
    // payload below.
    pitched->extraFlags = Dds::kFlagPitch;
    pitched->pitchOrLinearSize = 16;
    const auto withPitch = ReadDDS(WriteDDSFile(*pitched, Bytes(64 + 16, 1)));
    ASSERT_NE(withPitch, nullptr);
    EXPECT_EQ(LevelBytes(*withPitch, 0, 1).size(), 16u);

    // Volume and cube map kinds; the slices of a level follow each other.
    auto volume = DescribeDds(TextureFormat::A8R8G8B8, 2, 2);
    volume->depth = 3;
    volume->caps2 = Dds::kCaps2Volume;
    // Each slice is filled with its own index, so reading slice 2 must give sixteen bytes of value
    // 2.
    Bytes slices;
    for (std::uint8_t slice = 0; slice < 3; ++slice)
        slices.insert(slices.end(), 16, slice);
    const auto volumeData = ReadDDS(WriteDDSFile(*volume, slices));
    ASSERT_NE(volumeData, nullptr);
    EXPECT_EQ(volumeData->info.kind, kTextureKindVolume);
    EXPECT_EQ(volumeData->info.depth, 3);
    EXPECT_EQ(LevelBytes(*volumeData, 2, 0), Bytes(16, 2));
    EXPECT_TRUE(LevelBytes(*volumeData, 3, 0).empty());

    // With both bits set, the cube map bit decides the kind.
    volume->caps2 = Dds::kCaps2CubeMap | Dds::kCaps2Volume;
    EXPECT_EQ(ReadDDS(WriteDDSFile(*volume, slices))->info.kind, kTextureKindCube);
}

TEST(TextureFileRoundTrip, EngineFormatsAcceptExactLengths)
{
    // Tex2, class 0x100 type 8, log2 sizes 5 and 4, one level: 2064 bytes.
    const Tex2Header tex2{Tex2::kClassUncompressed | 8, 5, 4, 1, 30, 12};
    const Bytes file = WriteTex2File(tex2, Bytes(32 * 16 * 4, 7));
    ASSERT_EQ(file.size(), 2064u);
    const auto data = ReadTextureFile(file);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->info.width, 32);
    EXPECT_EQ(data->info.height, 16);
    // The image size is carried beside the stored size: the 30 x 12 picture sits in a 32 x 16
    // texture, and only the stored size determines the length.
    EXPECT_EQ(data->info.imageWidth, 30u);
    EXPECT_EQ(data->info.imageHeight, 12u);
    Bytes longer = file;
    longer.push_back(0);
    EXPECT_EQ(ReadTex2(longer), nullptr);

    // Tex2 compressed classes read as PVRTC, which no device row matches.
    const auto pvrtc = ReadTex2(WriteTex2File({Tex2::kClassPvrtc4 | 2, 3, 3, 1, 8, 8}, Bytes(32)));
    // 8 x 8 pixels at 4 bits each make the 32 bytes written.
    ASSERT_NE(pvrtc, nullptr);
    EXPECT_EQ(pvrtc->info.pixelFormat.family, kFamilyPvrtc);
    EXPECT_EQ(pvrtc->info.pixelFormat.variant, 4);
    EXPECT_EQ(FindTextureFormat(pvrtc->info.pixelFormat), TextureFormat::Unknown);

    // A 16-byte Tex1 file of type 1 with log2 sizes 0 and 0: one 32-bit pixel.
    const Bytes onePixel = WriteTex1File({0, 0, 1, 1, 1}, Bytes{1, 2, 3, 4});
    ASSERT_EQ(onePixel.size(), 16u);
    const auto tiny = ReadTextureFile(onePixel);
    ASSERT_NE(tiny, nullptr);
    // The extra parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(LevelBytes(*tiny, 0, 0), (Bytes{1, 2, 3, 4}));

    // Tex1 type 12 takes any length above the header and has no device row.
    for (const std::size_t length : {1u, 5u, 1000u}) {
        const auto any = ReadTex1(WriteTex1File({4, 4, 12, 16, 16}, Bytes(length, 9)));
        ASSERT_NE(any, nullptr) << length;
        // The header claims 16 x 16 pixels, yet the level is simply whatever follows the header,
        // even a single byte.
        EXPECT_EQ(LevelBytes(*any, 0, 0).size(), length);
        EXPECT_EQ(FindTextureFormat(any->info.pixelFormat), TextureFormat::Unknown);
    }
}

TEST(TextureFileRoundTrip, ReadersAreTriedInOrder)
{
    // 20 bytes that both engine readers accept: as Tex1, 4 x 1 pixels of type
    // 4 (16 bits); as Tex2 (version 4, class 0x100 type 8 from the Tex1
    // image width), one 32-bit pixel.
    Bytes file(20, 0);
    // Both readings come to 20 bytes: 12 of Tex1 header plus 4 pixels of 2 bytes, or 16 of Tex2
    // header plus one pixel of 4.
    file[Tex1::kLog2WidthField] = 2;
    file[Tex1::kPixelTypeField] = 4;
    // Stored low byte first, the two bytes make 0x0108, which Tex2 reads as its format code: class
    // 0x100 with type 8.
    file[Tex1::kImageWidthField] = 0x08;
    file[Tex1::kImageWidthField + 1] = 0x01;
    file[Tex2::kLevelCountField] = 1;
    // Needed for the next check to mean anything: if Tex1 refused these bytes, a Tex2 result would
    // say nothing about the order.
    ASSERT_NE(ReadTex1(file), nullptr);
    auto first = ReadTextureFile(file);
    // The concrete type tells which reader made the data. A null result also casts to null, so a
    // refused file fails here too.
    EXPECT_NE(dynamic_cast<Tex2Data*>(first.get()), nullptr);

    // Version 3 is no Tex2 file, so Tex1 (type 3, also 16 bits) reads it.
    file[Tex1::kPixelTypeField] = 3;
    EXPECT_EQ(ReadTex2(file), nullptr);
    auto second = ReadTextureFile(file);
    EXPECT_NE(dynamic_cast<Tex1Data*>(second.get()), nullptr);

    // And a DDS magic wins over both.
    const auto dds = DescribeDds(TextureFormat::A8R8G8B8, 1, 1);
    auto third = ReadTextureFile(WriteDDSFile(*dds, Bytes(4)));
    EXPECT_NE(dynamic_cast<DDSTextureData*>(third.get()), nullptr);
}

}  // namespace
