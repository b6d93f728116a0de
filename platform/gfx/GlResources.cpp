/*
 * Describes how texture formats are handed to OpenGL: which storage, layout and type to use, and
 * how channels are rearranged when sampled. GlTexture looks up its format once when constructed
 * and uses the result for each level it uploads, passing the texels through ExpandA8R3G3B2 first
 * when the format asks for it.
 */
#include "platform/gfx/GlResources.h"

namespace Platform {

// Unknown yields a GlFormat with zero formats, which GL cannot take, so callers have to refuse it
// beforehand.
GlFormat GlFormatOf(TextureFormat format)
{
    GlFormat gl;
    // Makes sampling return alpha 1 for the X formats, whose spare bits may hold anything.
    const auto opaque = [&gl] { gl.swizzle[3] = GL_ONE; };
    switch (format) {
    // The DXT cases set only this field; the upload tests it first and then ignores the other
    // formats.
    case TextureFormat::DXT1: gl.compressed = kCompressedRgbaDxt1; break;
    case TextureFormat::DXT3: gl.compressed = kCompressedRgbaDxt3; break;
    case TextureFormat::DXT5: gl.compressed = kCompressedRgbaDxt5; break;
    case TextureFormat::R8G8B8: gl = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}; break;
    case TextureFormat::R3G3B2: gl = {GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2}; break;
    case TextureFormat::A8R3G3B2:
        gl = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        gl.expandA8R3G3B2 = true;
        break;
    // The names list channels from the highest bits down, so in little-endian memory the bytes run
    // B, G, R, A, which is GL_BGRA.
    case TextureFormat::A8R8G8B8: gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}; break;
    case TextureFormat::X8R8G8B8:
        gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
        opaque();
        break;
    case TextureFormat::R5G6B5: gl = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; break;
    case TextureFormat::X1R5G5B5:
        gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        opaque();
        break;
    case TextureFormat::A1R5G5B5: gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; break;
    case TextureFormat::A4R4G4B4: gl = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; break;
    case TextureFormat::X4R4G4B4:
        gl = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
        opaque();
        break;
    case TextureFormat::A8:
        gl = {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        // Core OpenGL has no alpha-only format, so the value is stored in red and read back as
        // alpha, with colour 0.
        gl.swizzle = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        break;
    case TextureFormat::A2B10G10R10: gl = {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV}; break;
    case TextureFormat::A8B8G8R8: gl = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}; break;
    case TextureFormat::X8B8G8R8:
        gl = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        opaque();
        break;
    case TextureFormat::G16R16:
        gl = {GL_RG16, GL_RG, GL_UNSIGNED_SHORT};
        // The two channels not stored read as 1.
        gl.swizzle = {GL_RED, GL_GREEN, GL_ONE, GL_ONE};
        break;
    case TextureFormat::A2R10G10B10: gl = {GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV}; break;
    case TextureFormat::A16B16G16R16: gl = {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT}; break;
    case TextureFormat::Unknown: break;
    }
    return gl;
}

std::vector<std::uint8_t> ExpandA8R3G3B2(const std::vector<std::uint8_t>& source)
{
    // Two source bytes become four, so the result is twice as long.
    std::vector<std::uint8_t> rgba(source.size() * 2);
    // The bound stops before an odd last byte, which has no partner.
    for (std::size_t i = 0; i + 1 < source.size(); i += 2) {
        const unsigned value = source[i] | (unsigned{source[i + 1]} << 8);
        const unsigned r = (value >> 5) & 7u;
        const unsigned g = (value >> 2) & 7u;
        const unsigned b = value & 3u;
        std::uint8_t* out = &rgba[i * 2];
        // Scales each field so that its maximum becomes 255, rounding down. The value 0x80B6 has r
        // 5, g 5 and b 2, and gives 182, 182, 170 with alpha 128.
        out[0] = static_cast<std::uint8_t>(r * 255 / 7);
        out[1] = static_cast<std::uint8_t>(g * 255 / 7);
        out[2] = static_cast<std::uint8_t>(b * 255 / 3);
        out[3] = static_cast<std::uint8_t>(value >> 8);
    }
    return rgba;
}

}  // namespace Platform
