/*
 * Turns S3TC blocks into ARGB words. DecodeDxt checks the variant and the byte count, walks the
 * blocks row by row, has DecodeDxtBlock fill a 16-pixel scratch buffer and copies out the part
 * that lies inside the image. For DXT3 and DXT5 the colour half is decoded first, as opaque, and
 * the alpha half then replaces the top byte of each pixel, so that order must stay. The block
 * functions take no length: the caller must supply a full block.
 */
#include "engine/resources/DxtDecoder.h"

#include "engine/resources/LittleEndian.h"

#include <array>

namespace Brimsel {

namespace {

struct Rgb {
    std::uint32_t r, g, b;
};

// Widens each channel by repeating its top bits at the bottom, so 0 stays 0 and a 5-bit 31 becomes
// 248 | 7 = 255.
Rgb Expand565(std::uint16_t colour)
{
    const std::uint32_t r = colour >> 11 & 0x1f;
    const std::uint32_t g = colour >> 5 & 0x3f;
    const std::uint32_t b = colour & 0x1f;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

std::uint32_t Argb(std::uint32_t a, const Rgb& c) { return a << 24 | c.r << 16 | c.g << 8 | c.b; }

Rgb Mix(const Rgb& x, std::uint32_t wx, const Rgb& y, std::uint32_t wy)
{
    // The weights must not both be 0. Division rounds down: 255 and 0 mixed 2 to 1 give 510 / 3 =
    // 170.
    const std::uint32_t sum = wx + wy;
    return {(x.r * wx + y.r * wy) / sum, (x.g * wx + y.g * wy) / sum, (x.b * wx + y.b * wy) / sum};
}

// The colour half of a block. DXT3 and DXT5 always use four colours; DXT1
// switches to three and transparent black when the first colour is not the
// greater.
void DecodeColours(const std::uint8_t* block, bool allowTransparent, std::uint32_t pixels[16])
{
    const std::uint16_t c0 = LittleEndian::ReadU16(block);
    const std::uint16_t c1 = LittleEndian::ReadU16(block + 2);
    const Rgb e0 = Expand565(c0);
    const Rgb e1 = Expand565(c1);
    std::array<std::uint32_t, 4> palette{};
    palette[0] = Argb(0xff, e0);
    palette[1] = Argb(0xff, e1);
    // The raw 565 words are compared, not the expanded colours. Equal words in a DXT1 block take
    // the other branch, where index 3 is transparent.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Argb(0xff, Mix(e0, 2, e1, 1));
        palette[3] = Argb(0xff, Mix(e0, 1, e1, 2));
    } else {
        palette[2] = Argb(0xff, Mix(e0, 1, e1, 1));
        palette[3] = 0;
    }
    // Two bits per pixel, the first pixel lowest: pixel 5 takes bits 10 and 11.
    const std::uint32_t indices = LittleEndian::ReadU32(block + 4);
    for (int i = 0; i < 16; ++i)
        pixels[i] = palette[indices >> (2 * i) & 3];
}

std::uint64_t ReadU48(const std::uint8_t* bytes)
{
    // Sixteen 3-bit indices fill exactly six bytes; reading eight would run on into the colour
    // half of the block.
    std::uint64_t value = 0;
    for (int i = 0; i < 6; ++i)
        value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

void DecodeExplicitAlpha(const std::uint8_t* block, std::uint32_t pixels[16])
{
    for (int i = 0; i < 16; ++i) {
        // Each byte holds two pixels, the low nibble first. Multiplying by 17 spreads 0 to 15 over
        // 0 to 255, so 8 becomes 136.
        const std::uint32_t nibble = block[i / 2] >> (4 * (i % 2)) & 0xf;
        pixels[i] = (pixels[i] & 0x00ffffff) | (nibble * 17) << 24;
    }
}

void DecodeInterpolatedAlpha(const std::uint8_t* block, std::uint32_t pixels[16])
{
    const std::uint32_t a0 = block[0];
    const std::uint32_t a1 = block[1];
    std::array<std::uint32_t, 8> alphas{a0, a1};
    // The order of the end points picks the table: six blends between them, or four blends plus
    // fixed 0 and 255, which equal end points also get. With a0 = 210 and a1 = 0, alphas[2] is 6 *
    // 210 / 7 = 180.
    if (a0 > a1) {
        for (std::uint32_t k = 1; k < 7; ++k)
            alphas[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        for (std::uint32_t k = 1; k < 5; ++k)
            alphas[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    const std::uint64_t indices = ReadU48(block + 2);
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0x00ffffff) | alphas[indices >> (3 * i) & 7] << 24;
}

}  // namespace

std::uint32_t DxtBlockBytes(std::uint8_t variant)
{
    switch (variant) {
    case 1: return 8;
    case 3:
    case 5: return 16;
    default: return 0;
    }
}

std::uint64_t DxtLevelBytes(std::uint8_t variant, std::uint32_t width, std::uint32_t height)
{
    // Widened before adding 3 so that the sum cannot wrap. A width of 5 gives 8 / 4 = 2 blocks.
    const std::uint64_t across = (std::uint64_t{width} + 3) / 4;
    const std::uint64_t down = (std::uint64_t{height} + 3) / 4;
    return across * down * DxtBlockBytes(variant);
}

void DecodeDxtBlock(std::uint8_t variant, const std::uint8_t* block, std::uint32_t pixels[16])
{
    switch (variant) {
    case 1: DecodeColours(block, true, pixels); break;
    case 3:
        DecodeColours(block + 8, false, pixels);
        DecodeExplicitAlpha(block, pixels);
        break;
    case 5:
        DecodeColours(block + 8, false, pixels);
        DecodeInterpolatedAlpha(block, pixels);
        break;
    default:
        for (int i = 0; i < 16; ++i)
            pixels[i] = 0;
        break;
    }
}

std::vector<std::uint32_t> DecodeDxt(std::uint8_t variant, std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> blocks)
{
    const std::uint32_t blockBytes = DxtBlockBytes(variant);
    if (blockBytes == 0 || blocks.size() < DxtLevelBytes(variant, width, height))
        return {};
    std::vector<std::uint32_t> image(std::size_t{width} * height);
    const std::uint32_t across = (width + 3) / 4;
    const std::uint32_t down = (height + 3) / 4;
    std::uint32_t pixels[16];
    for (std::uint32_t by = 0; by < down; ++by) {
        for (std::uint32_t bx = 0; bx < across; ++bx) {
            DecodeDxtBlock(variant, blocks.data() + (std::size_t{by} * across + bx) * blockBytes, pixels);
            // Blocks on the right and bottom edges may reach past the image. At width 6 the second
            // block gives only its columns 0 and 1.
            for (std::uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                for (std::uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                    image[std::size_t{by * 4 + y} * width + bx * 4 + x] = pixels[y * 4 + x];
            }
        }
    }
    return image;
}

}  // namespace Brimsel
