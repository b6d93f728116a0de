/*
 * Translates between pixel layouts and device texture formats through one constant table whose row
 * number is the enum value. The finder scans the rows for an exact match, the reverse lookup
 * indexes them directly, and the two small queries read only a layout's channel list.
 */
#include "engine/render/PixelFormat.h"

namespace {

using namespace PixelChannels;

constexpr PixelFormat Plain(ChannelPair a, ChannelPair b, ChannelPair c = {}, ChannelPair d = {})
{
    return MakePixelFormat(kFamilyUncompressed, 0, a, b, c, d);
}

// Rows must stay in the order of TextureFormat, because both lookups cast between row number and
// enum value. Moving one row alone would silently rename formats.
constexpr std::array<PixelFormat, kTextureFormatCount> kRows = {
    MakePixelFormat(kFamilyDxt, 1, R(8), G(8), B(8), X(8)),
    MakePixelFormat(kFamilyDxt, 3, R(8), G(8), B(8), A(8)),
    MakePixelFormat(kFamilyDxt, 5, R(8), G(8), B(8), A(8)),
    Plain(R(8), G(8), B(8)),
    Plain(R(3), G(3), B(2)),
    Plain(A(8), R(3), G(3), B(2)),
    Plain(A(8), R(8), G(8), B(8)),
    Plain(X(8), R(8), G(8), B(8)),
    Plain(R(5), G(6), B(5)),
    Plain(X(1), R(5), G(5), B(5)),
    Plain(A(1), R(5), G(5), B(5)),
    Plain(A(4), R(4), G(4), B(4)),
    Plain(A(8), {}),
    Plain(X(4), R(4), G(4), B(4)),
    Plain(A(2), B(10), G(10), R(10)),
    Plain(A(8), B(8), G(8), R(8)),
    Plain(X(8), B(8), G(8), R(8)),
    Plain(G(16), R(16)),
    Plain(A(2), R(10), G(10), B(10)),
    Plain(A(16), B(16), G(16), R(16)),
};

}  // namespace

TextureFormat FindTextureFormat(const PixelFormat& format)
{
    for (int row = 0; row < kTextureFormatCount; ++row) {
        if (kRows[static_cast<std::size_t>(row)] == format)
            return static_cast<TextureFormat>(row);
    }
    return TextureFormat::Unknown;
}

PixelFormat PixelFormatOf(TextureFormat format)
{
    const auto row = static_cast<std::size_t>(format);
    // Unknown equals the row count, so it fails this bound and yields the zero format.
    return row < kRows.size() ? kRows[row] : PixelFormat{};
}

bool HasAlphaChannel(const PixelFormat& format)
{
    for (const ChannelPair& pair : format.channels) {
        // The bit count matters too: a layout built from colour masks can carry the alpha code
        // with zero bits.
        if (pair.bits != 0 && pair.channel == kChannelAlpha)
            return true;
    }
    return false;
}

std::uint32_t PixelBits(const PixelFormat& format)
{
    std::uint32_t bits = 0;
    for (const ChannelPair& pair : format.channels)
        bits += pair.bits;
    return bits;
}
