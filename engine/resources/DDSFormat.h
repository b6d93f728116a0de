/*
 * Gives names to the byte offsets, flag bits and codes of a DDS file so that the reader can pick
 * fields straight from the raw bytes without a header struct. The field offsets count the four
 * magic bytes, and the FourCC codes are built at compile time in the form a little-endian read of
 * the file returns.
 */
#pragma once

#include <cstdint>

// The published DDS layout: the magic "DDS ", a 124-byte header, then the
// pixel data from byte 128. Offsets below count from the start of the file.
namespace Brimsel::TextureFileFormat::Dds {

// The first file byte, D or 0x44, is the lowest byte of the value.
inline constexpr std::uint32_t kMagic = 0x20534444;  // "DDS "
inline constexpr std::uint32_t kHeaderSize = 124;
inline constexpr std::uint32_t kPixelFormatSize = 32;
// The 4 magic bytes plus the 124 header bytes.
inline constexpr std::uint32_t kDataStart = 128;
// The reader clamps the header's count to this, which also keeps its shifts by level number below
// 32.
inline constexpr std::uint32_t kMaxMipLevels = 16;

inline constexpr std::uint32_t kHeaderSizeField = 4;
inline constexpr std::uint32_t kFlagsField = 8;
inline constexpr std::uint32_t kHeightField = 12;
inline constexpr std::uint32_t kWidthField = 16;
// One field with two meanings: bytes per row under kFlagPitch, or the byte size of level 0 under
// kFlagLinearSize.
inline constexpr std::uint32_t kPitchField = 20;
inline constexpr std::uint32_t kDepthField = 24;
inline constexpr std::uint32_t kMipCountField = 28;
// Starts the 32-byte pixel-format block, which ends where the caps field begins: 76 + 32 = 108.
inline constexpr std::uint32_t kPixelFormatSizeField = 76;
inline constexpr std::uint32_t kPixelFlagsField = 80;
inline constexpr std::uint32_t kFourCCField = 84;
inline constexpr std::uint32_t kBitCountField = 88;
inline constexpr std::uint32_t kRedMaskField = 92;
inline constexpr std::uint32_t kGreenMaskField = 96;
inline constexpr std::uint32_t kBlueMaskField = 100;
inline constexpr std::uint32_t kAlphaMaskField = 104;
inline constexpr std::uint32_t kCapsField = 108;
inline constexpr std::uint32_t kCaps2Field = 112;

// Header flags.
inline constexpr std::uint32_t kFlagCaps = 0x1;
inline constexpr std::uint32_t kFlagHeight = 0x2;
inline constexpr std::uint32_t kFlagWidth = 0x4;
inline constexpr std::uint32_t kFlagPitch = 0x8;
inline constexpr std::uint32_t kFlagPixelFormat = 0x1000;
inline constexpr std::uint32_t kFlagMipCount = 0x20000;
inline constexpr std::uint32_t kFlagLinearSize = 0x80000;
inline constexpr std::uint32_t kFlagDepth = 0x800000;

// Pixel-format flags.
inline constexpr std::uint32_t kPixelAlpha = 0x1;
// When set, the reader goes by the FourCC field; otherwise it works the layout out from the colour
// masks.
inline constexpr std::uint32_t kPixelFourCC = 0x4;
inline constexpr std::uint32_t kPixelRgb = 0x40;

// Caps and caps2.
inline constexpr std::uint32_t kCapsComplex = 0x8;
inline constexpr std::uint32_t kCapsTexture = 0x1000;
inline constexpr std::uint32_t kCapsMipMap = 0x400000;
inline constexpr std::uint32_t kCaps2CubeMap = 0x200;
inline constexpr std::uint32_t kCaps2Volume = 0x200000;

constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    // Going through unsigned char stops a negative char from spreading its sign into the higher
    // bytes. DXT1 gives 0x31545844.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

inline constexpr std::uint32_t kFourCCDxt1 = FourCC('D', 'X', 'T', '1');
inline constexpr std::uint32_t kFourCCDxt2 = FourCC('D', 'X', 'T', '2');
inline constexpr std::uint32_t kFourCCDxt3 = FourCC('D', 'X', 'T', '3');
inline constexpr std::uint32_t kFourCCDxt4 = FourCC('D', 'X', 'T', '4');
inline constexpr std::uint32_t kFourCCDxt5 = FourCC('D', 'X', 'T', '5');

}  // namespace Brimsel::TextureFileFormat::Dds
