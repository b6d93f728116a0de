#pragma once

#include <cstdint>
#include <optional>

// The engine's two texture formats, Tex2 and Tex1. Neither has a magic
// number: a file is accepted when its header is plausible and the file is
// exactly as long as the header implies. Pixel data follows the header, top
// row first; Tex2 stores its levels one after the other.
namespace Brimsel::TextureFileFormat {

namespace Tex2 {
inline constexpr std::uint32_t kHeaderSize = 16;
inline constexpr std::uint16_t kVersion = 4;
inline constexpr std::uint32_t kVersionField = 2;
inline constexpr std::uint32_t kFormatCodeField = 4;
inline constexpr std::uint32_t kLog2WidthField = 8;
inline constexpr std::uint32_t kLog2HeightField = 9;
inline constexpr std::uint32_t kLevelCountField = 11;
inline constexpr std::uint32_t kImageWidthField = 12;
inline constexpr std::uint32_t kImageHeightField = 14;

// Format code: the class in bits 8 to 11, the pixel type in bits 0 to 3.
inline constexpr std::uint32_t kClassMask = 0xf00;
inline constexpr std::uint32_t kTypeMask = 0xf;
inline constexpr std::uint32_t kClassUncompressed = 0x100;
inline constexpr std::uint32_t kClassPvrtc2 = 0x200;
inline constexpr std::uint32_t kClassPvrtc4 = 0x300;
}  // namespace Tex2

namespace Tex1 {
inline constexpr std::uint32_t kHeaderSize = 12;
inline constexpr std::uint32_t kLog2WidthField = 0;
inline constexpr std::uint32_t kLog2HeightField = 1;
inline constexpr std::uint32_t kPixelTypeField = 2;
inline constexpr std::uint32_t kImageWidthField = 4;
inline constexpr std::uint32_t kImageHeightField = 6;
inline constexpr std::uint8_t kPixelTypeCount = 18;
}  // namespace Tex1

// Stored sizes are 16-bit, so a log2 size above 15 cannot be genuine; it is
// refused before 2^log2 is ever formed.
inline constexpr std::uint8_t kMaxLog2Size = 15;

struct Tex2Header {
    std::uint32_t formatCode = Tex2::kClassUncompressed;
    std::uint8_t log2Width = 0;
    std::uint8_t log2Height = 0;
    std::uint8_t levelCount = 1;
    std::uint16_t imageWidth = 1;
    std::uint16_t imageHeight = 1;
};

struct Tex1Header {
    std::uint8_t log2Width = 0;
    std::uint8_t log2Height = 0;
    std::uint8_t pixelType = 0;
    std::uint16_t imageWidth = 1;
    std::uint16_t imageHeight = 1;
};

// Bytes of the Tex2 level of the given index (0 = the full size).
std::uint64_t Tex2LevelBytes(const Tex2Header& header, std::uint32_t level);

// Bytes of pixel data a header calls for; nullopt when the header itself is
// refused. A Tex1 header of types 11 to 14 accepts any non-empty payload,
// which is given as 0 here.
std::optional<std::uint64_t> Tex2PayloadBytes(const Tex2Header& header);
std::optional<std::uint64_t> Tex1PayloadBytes(const Tex1Header& header);

}  // namespace Brimsel::TextureFileFormat
