/*
 * Looks up each format's description in the table again, then packs and unpacks single pixels by
 * those descriptions. The lookup compares the whole description, reserved bytes and codes of empty
 * channels included, so a near match gives Unknown. Packing can lose bits, so a case states the
 * packed bytes and the colour read back separately.
 */
#include "engine/render/PixelFormat.h"
#include "engine/resources/PixelPacking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Brimsel;

TEST(PixelFormat, EveryRowIsFoundAsItself)
{
    // Relies on the enum values running from 0 without gaps. Two rows with equal descriptions
    // would also fail here, since a lookup can return only one of them.
    for (int row = 0; row < kTextureFormatCount; ++row) {
        const auto format = static_cast<TextureFormat>(row);
        EXPECT_EQ(FindTextureFormat(PixelFormatOf(format)), format) << "row " << row;
    }
}

TEST(PixelFormat, MatchIsExact)
{
    PixelFormat argb = PixelFormatOf(TextureFormat::A8R8G8B8);
    argb.reserved[0] = 1;
    EXPECT_EQ(FindTextureFormat(argb), TextureFormat::Unknown);

    // An empty channel that keeps its code is not the empty pair of the table.
    const PixelFormat rgbWithCodedAlpha = MakePixelFormat(kFamilyUncompressed, 0, {8, kChannelRed}, {8, kChannelGreen},
                                                          {8, kChannelBlue}, {0, kChannelAlpha});
    EXPECT_EQ(FindTextureFormat(rgbWithCodedAlpha), TextureFormat::Unknown);

    // The compressed families other than DXT never match, whatever their channels.
    PixelFormat pvrtc = PixelFormatOf(TextureFormat::DXT5);
    pvrtc.family = kFamilyPvrtc;
    EXPECT_EQ(FindTextureFormat(pvrtc), TextureFormat::Unknown);
}

TEST(PixelFormat, AlphaNeedsBits)
{
    EXPECT_TRUE(HasAlphaChannel(PixelFormatOf(TextureFormat::A8R8G8B8)));
    EXPECT_TRUE(HasAlphaChannel(PixelFormatOf(TextureFormat::DXT3)));
    EXPECT_FALSE(HasAlphaChannel(PixelFormatOf(TextureFormat::X8R8G8B8)));
    EXPECT_FALSE(HasAlphaChannel(PixelFormatOf(TextureFormat::DXT1)));
    // The alpha code is present but its width is 0, so it does not count.
    EXPECT_FALSE(HasAlphaChannel(MakePixelFormat(kFamilyUncompressed, 0, {8, kChannelRed}, {0, kChannelAlpha})));
}

// argb is packed into bytes, and bytes is read back as unpacked. The two colours differ where the
// format drops bits or lacks a channel: missing alpha reads as 0xff, missing colour as 0.
struct PackCase {
    TextureFormat format;
    std::uint32_t argb;
    std::vector<std::uint8_t> bytes;  // little-endian pixel word
    std::uint32_t unpacked;
};

TEST(PixelPacking, ChannelsSitFromTheTopBitsDown)
{
    // A4R4G4B4 keeps the top four bits of alpha 0x80, so the word is 0x8f0f, stored low byte
    // first, and 8 widens back to 0x88. Sixteen-bit channels repeat the byte: red 0x12 becomes
    // 0x1212.
    const std::vector<PackCase> cases = {
        {TextureFormat::A8R8G8B8, 0x11223344, {0x44, 0x33, 0x22, 0x11}, 0x11223344},
        {TextureFormat::X8R8G8B8, 0x11223344, {0x44, 0x33, 0x22, 0x00}, 0xff223344},
        {TextureFormat::A8B8G8R8, 0x11223344, {0x22, 0x33, 0x44, 0x11}, 0x11223344},
        {TextureFormat::R8G8B8, 0x11223344, {0x44, 0x33, 0x22}, 0xff223344},
        {TextureFormat::R5G6B5, 0xff00ff00, {0xe0, 0x07}, 0xff00ff00},
        {TextureFormat::A1R5G5B5, 0xffff0000, {0x00, 0xfc}, 0xffff0000},
        {TextureFormat::A4R4G4B4, 0x80ff00ff, {0x0f, 0x8f}, 0x88ff00ff},
        {TextureFormat::R3G3B2, 0xff00ffff, {0x1f}, 0xff00ffff},
        {TextureFormat::A8, 0x7f123456, {0x7f}, 0x7f000000},
        {TextureFormat::A2B10G10R10, 0xff0000ff, {0x00, 0x00, 0xf0, 0xff}, 0xff0000ff},
        {TextureFormat::G16R16, 0x0012ff00, {0x12, 0x12, 0xff, 0xff}, 0xff12ff00},
        {TextureFormat::A16B16G16R16, 0x01020304, {0x02, 0x02, 0x03, 0x03, 0x04, 0x04, 0x01, 0x01}, 0x01020304},
    };
    for (const PackCase& c : cases) {
        const PixelFormat format = PixelFormatOf(c.format);
        const std::uint32_t colour[1] = {c.argb};
        EXPECT_EQ(PackPixels(format, colour), c.bytes) << "row " << static_cast<int>(c.format);
        EXPECT_EQ(UnpackPixel(format, c.bytes.data()), c.unpacked) << "row " << static_cast<int>(c.format);
    }
}

TEST(PixelPacking, CompressedFormatsAreNotPacked)
{
    const std::uint32_t colour[1] = {0xffffffff};
    // An empty result is how PackPixels says that it cannot pack a format; a default description
    // gets the same answer.
    EXPECT_TRUE(PackPixels(PixelFormatOf(TextureFormat::DXT1), colour).empty());
    EXPECT_TRUE(PackPixels(PixelFormat{}, colour).empty());
}

}  // namespace
