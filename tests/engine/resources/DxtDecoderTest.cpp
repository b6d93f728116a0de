/*
 * Checks the block decoder against palettes worked out by hand for variants 1, 3 and 5, then
 * checks whole images. ColourBlock packs the eight colour bytes, the alpha tests put eight alpha
 * bytes in front of them, and Decode turns one block into sixteen ARGB words. The last test gives
 * DecodeDxt four solid blocks, so a pixel's colour tells which block it came from.
 */
#include "engine/resources/DxtDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace Brimsel;
using Block = std::vector<std::uint8_t>;

// A colour half: two 5:6:5 end points and one 2-bit index per pixel.
Block ColourBlock(std::uint16_t c0, std::uint16_t c1, const std::array<std::uint8_t, 16>& indices)
{
    // Pixel 0 takes the lowest two bits. An index must be 0 to 3 or it spills into its neighbour's
    // bits; the ramp gives 0xE4 in each byte.
    std::uint32_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= std::uint32_t{indices[i]} << (2 * i);
    return {static_cast<std::uint8_t>(c0),         static_cast<std::uint8_t>(c0 >> 8),
            static_cast<std::uint8_t>(c1),         static_cast<std::uint8_t>(c1 >> 8),
            static_cast<std::uint8_t>(bits),       static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

constexpr std::array<std::uint8_t, 16> kRamp = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

std::array<std::uint32_t, 16> Decode(std::uint8_t variant, const Block& block)
{
    std::array<std::uint32_t, 16> pixels{};
    DecodeDxtBlock(variant, block.data(), pixels.data());
    return pixels;
}

TEST(DxtDecoder, Dxt1PalettesOfFourAndOfThree)
{
    // Pure red is the greater end point, so entries 2 and 3 lie at thirds: 2 * 255 / 3 = 170 =
    // 0xaa and 255 / 3 = 85 = 0x55.
    const auto four = Decode(1, ColourBlock(0xf800, 0x001f, kRamp));
    EXPECT_EQ(four[0], 0xffff0000u);
    EXPECT_EQ(four[1], 0xff0000ffu);
    EXPECT_EQ(four[2], 0xffaa0055u);
    EXPECT_EQ(four[3], 0xff5500aau);
    EXPECT_EQ(four[15], 0xff5500aau);

    // First end point not the greater: a midpoint and transparent black.
    const auto three = Decode(1, ColourBlock(0x001f, 0xf800, kRamp));
    EXPECT_EQ(three[0], 0xff0000ffu);
    EXPECT_EQ(three[1], 0xffff0000u);
    // 255 / 2 is rounded down to 127, 0x7f.
    EXPECT_EQ(three[2], 0xff7f007fu);
    EXPECT_EQ(three[3], 0x00000000u);
}

TEST(DxtDecoder, Dxt3ExplicitAlphaAndAlwaysFourColours)
{
    Block block;
    // Low nibble first, so pixel i gets alpha i: the first byte is 0x10 and the last 0xfe.
    // Widening multiplies by 17, which takes 15 to 255.
    for (int k = 0; k < 8; ++k)
        block.push_back(static_cast<std::uint8_t>((2 * k) | (2 * k + 1) << 4));
    // The smaller end point comes first, which in variant 1 would choose the palette of three.
    const Block colours = ColourBlock(0x0000, 0xffff, kRamp);
    block.insert(block.end(), colours.begin(), colours.end());
    const auto pixels = Decode(3, block);
    for (std::uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[i] >> 24, i * 17) << "pixel " << i;
    EXPECT_EQ(pixels[0] & 0xffffff, 0x000000u);
    EXPECT_EQ(pixels[1] & 0xffffff, 0xffffffu);
    EXPECT_EQ(pixels[3], 3u * 17 << 24 | 0xaaaaaa);  // no transparent entry
}

// Returns a whole 16-byte block, not just the alpha part; its colour half is solid white.
Block AlphaHalf(std::uint8_t a0, std::uint8_t a1)
{
    std::uint64_t bits = 0;
    // Sixteen 3-bit indices need 48 bits, too many for a 32-bit word.
    for (int i = 0; i < 16; ++i)
        bits |= std::uint64_t(i % 8) << (3 * i);
    Block block = {a0, a1};
    for (int i = 0; i < 6; ++i)
        block.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    const Block colours = ColourBlock(0xffff, 0xffff, {});
    block.insert(block.end(), colours.begin(), colours.end());
    return block;
}

TEST(DxtDecoder, Dxt5InterpolatedAlpha)
{
    const auto eight = Decode(5, AlphaHalf(255, 0));
    // With the greater alpha first, six steps of sevenths are rounded down: 6 * 255 / 7 = 218.
    // Otherwise there are four steps of fifths, 255 / 5 = 51, and the last two entries are fixed
    // at 0 and 255.
    const std::array<std::uint32_t, 8> eightAlphas = {255, 0, 218, 182, 145, 109, 72, 36};
    const auto six = Decode(5, AlphaHalf(0, 255));
    const std::array<std::uint32_t, 8> sixAlphas = {0, 255, 51, 102, 153, 204, 0, 255};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(eight[i], eightAlphas[i % 8] << 24 | 0xffffff) << "pixel " << i;
        EXPECT_EQ(six[i], sixAlphas[i % 8] << 24 | 0xffffff) << "pixel " << i;
    }
}

TEST(DxtDecoder, ImagesCropPartialBlocksAndNeedEveryBlock)
{
    // 6 x 5 pixels: 2 x 2 blocks, each one solid colour.
    const std::array<std::uint16_t, 4> solids = {0xf800, 0x07e0, 0x001f, 0xffff};
    Block blocks;
    for (const std::uint16_t colour : solids) {
        const Block block = ColourBlock(colour, 0, {});
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    const std::vector<std::uint32_t> image = DecodeDxt(1, 6, 5, blocks);
    ASSERT_EQ(image.size(), 30u);
    EXPECT_EQ(image[0], 0xffff0000u);  // (0, 0) block 0
    EXPECT_EQ(image[3 * 6 + 3], 0xffff0000u);  // (3, 3) block 0
    EXPECT_EQ(image[5], 0xff00ff00u);  // (5, 0) block 1
    EXPECT_EQ(image[4 * 6 + 0], 0xff0000ffu);  // (0, 4) block 2
    EXPECT_EQ(image[4 * 6 + 5], 0xffffffffu);  // (5, 4) block 3

    // One missing byte empties the whole result; no partial image comes back.
    blocks.pop_back();
    EXPECT_TRUE(DecodeDxt(1, 6, 5, blocks).empty());
    EXPECT_TRUE(DecodeDxt(2, 4, 4, Block(16)).empty());
    EXPECT_EQ(DxtLevelBytes(5, 1, 1), 16u);
    // 65535 rounds up to 16384 blocks a side, and the product is 2^31, just past a signed 32-bit
    // integer.
    EXPECT_EQ(DxtLevelBytes(1, 65535, 65535), 16384ull * 16384 * 8);
}

}  // namespace
