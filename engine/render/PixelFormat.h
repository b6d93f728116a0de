#pragma once

#include <array>
#include <cstdint>

// How the pixels of an image are laid out: a family and variant, and for
// uncompressed images the channels from the most significant bits of a pixel
// to the least. For the DXT family the channels describe the decoded colour.

enum PixelFamily : std::uint8_t {
    kFamilyUncompressed = 0,
    kFamilyDxt = 1,
    kFamilyPvrtc = 2,
    kFamilyOtherCompressed = 4,
};

enum ChannelCode : std::uint8_t {
    kChannelUnused = 0,  // also padding
    kChannelAlpha = 1,
    kChannelRed = 2,
    kChannelGreen = 3,
    kChannelBlue = 4,
};

struct ChannelPair {
    std::uint8_t bits = 0;
    std::uint8_t channel = kChannelUnused;

    bool operator==(const ChannelPair&) const = default;
};

struct PixelFormat {
    std::uint8_t family = kFamilyUncompressed;
    std::uint8_t variant = 0;
    std::array<std::uint8_t, 2> reserved{};
    std::array<ChannelPair, 4> channels{};

    bool operator==(const PixelFormat&) const = default;
};

// Short channel builders for writing format tables: R(5) is five red bits.
namespace PixelChannels {
constexpr ChannelPair A(std::uint8_t bits) { return {bits, kChannelAlpha}; }
constexpr ChannelPair R(std::uint8_t bits) { return {bits, kChannelRed}; }
constexpr ChannelPair G(std::uint8_t bits) { return {bits, kChannelGreen}; }
constexpr ChannelPair B(std::uint8_t bits) { return {bits, kChannelBlue}; }
constexpr ChannelPair X(std::uint8_t bits) { return {bits, kChannelUnused}; }
}  // namespace PixelChannels

constexpr PixelFormat MakePixelFormat(std::uint8_t family, std::uint8_t variant, ChannelPair first = {},
                                      ChannelPair second = {}, ChannelPair third = {}, ChannelPair fourth = {})
{
    return PixelFormat{family, variant, {}, {first, second, third, fourth}};
}

// The device texture formats, one per row of the format table and in its
// search order; the value is the row number.
enum class TextureFormat : std::uint8_t {
    DXT1,
    DXT3,
    DXT5,
    R8G8B8,
    R3G3B2,
    A8R3G3B2,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    A8,
    X4R4G4B4,
    A2B10G10R10,
    A8B8G8R8,
    X8B8G8R8,
    G16R16,
    A2R10G10B10,
    A16B16G16R16,
    Unknown,
};

inline constexpr int kTextureFormatCount = static_cast<int>(TextureFormat::Unknown);

// The first row whose format equals the given one exactly, else Unknown.
TextureFormat FindTextureFormat(const PixelFormat& format);
// The pixel format of a row; Unknown gives the all-zero format.
PixelFormat PixelFormatOf(TextureFormat format);

// True when some channel is alpha with a non-zero bit count.
bool HasAlphaChannel(const PixelFormat& format);
// Sum of the channel bit counts: the size of one pixel of an uncompressed format.
std::uint32_t PixelBits(const PixelFormat& format);
