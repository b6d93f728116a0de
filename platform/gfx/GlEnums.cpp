/*
 * Translates the device's state words, primitive types, vertex element types and packed colours
 * into the constants and values OpenGL takes. Each function depends on its arguments alone and
 * keeps no state, so they can be called in any order. A value outside its enumeration yields a
 * fixed fallback, not an error.
 */
#include "platform/gfx/GlEnums.h"

namespace Platform {

GLenum CompareOf(std::uint32_t value)
{
    // Any number may be cast to these enumerations, so a word such as 0, which CompareFunc lacks,
    // falls through to the return after the switch. Without a default label, a compiler can warn
    // about an enumerator that has no case.
    switch (static_cast<CompareFunc>(value)) {
    case CompareFunc::Never: return GL_NEVER;
    case CompareFunc::Less: return GL_LESS;
    case CompareFunc::Equal: return GL_EQUAL;
    case CompareFunc::LessEqual: return GL_LEQUAL;
    case CompareFunc::Greater: return GL_GREATER;
    case CompareFunc::NotEqual: return GL_NOTEQUAL;
    case CompareFunc::GreaterEqual: return GL_GEQUAL;
    case CompareFunc::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum BlendOf(std::uint32_t value)
{
    // The numbers differ from GL's, so they cannot be passed on directly: BlendFactor::Zero is 1,
    // which is the value of GL_ONE.
    switch (static_cast<BlendFactor>(value)) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha: return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLenum BlendEquationOf(std::uint32_t value)
{
    switch (static_cast<BlendOperation>(value)) {
    case BlendOperation::Add: return GL_FUNC_ADD;
    case BlendOperation::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOperation::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    // GL ignores the blend factors for its minimum and maximum equations.
    case BlendOperation::Min: return GL_MIN;
    case BlendOperation::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum ModeOf(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

GLint AddressOf(std::uint32_t value)
{
    switch (static_cast<TextureAddress>(value)) {
    case TextureAddress::Wrap: return GL_REPEAT;
    case TextureAddress::Mirror: return GL_MIRRORED_REPEAT;
    case TextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
    // GL takes the colour outside the edge from a separate border colour setting.
    case TextureAddress::Border: return GL_CLAMP_TO_BORDER;
    }
    return GL_REPEAT;
}

// GL has one minification setting for what the device keeps as two states. With minFilter 2
// (Linear) and mipFilter 1 (Point) the result is GL_LINEAR_MIPMAP_NEAREST: smooth within a level,
// but one level at a time.
GLint MinFilterOf(std::uint32_t minFilter, std::uint32_t mipFilter)
{
    // Anisotropic counts as linear here, and None as nearest.
    const bool linear = static_cast<TextureFilter>(minFilter) >= TextureFilter::Linear;
    switch (static_cast<TextureFilter>(mipFilter)) {
    // These two modes never read mip levels, so a texture without them works too.
    case TextureFilter::None: return linear ? GL_LINEAR : GL_NEAREST;
    case TextureFilter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    // Linear and anything above it blend between two levels.
    default: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

// The third value tells GL to scale integers, to 0..1 when unsigned and -1..1 when signed. With
// GL_FALSE they reach the shader as floats of the same value, so a Short2 of 300 arrives as 300.0.
AttributeFormat AttributeFormatOf(DeclType type)
{
    switch (type) {
    case DeclType::Float1: return {1, GL_FLOAT, GL_FALSE};
    case DeclType::Float2: return {2, GL_FLOAT, GL_FALSE};
    case DeclType::Float3: return {3, GL_FLOAT, GL_FALSE};
    case DeclType::Float4: return {4, GL_FLOAT, GL_FALSE};
    // GL_BGRA stands in place of the component count and matches the B, G, R, A byte order of a
    // packed colour in memory. GL accepts it for unsigned bytes only if they are normalised.
    case DeclType::Colour: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case DeclType::UByte4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::Short2: return {2, GL_SHORT, GL_FALSE};
    case DeclType::Short4: return {4, GL_SHORT, GL_FALSE};
    case DeclType::Short2N: return {2, GL_SHORT, GL_TRUE};
    case DeclType::Short4N: return {4, GL_SHORT, GL_TRUE};
    case DeclType::UShort2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case DeclType::UShort4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case DeclType::Half2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case DeclType::Half4: return {4, GL_HALF_FLOAT, GL_FALSE};
    }
    return {4, GL_FLOAT, GL_FALSE};
}

ColourValue Unpack(PackedColour colour)
{
    // The order is red, green, blue, alpha, though alpha is the top byte of the word. 0x80FF0000
    // gives 1, 0, 0 and 128 / 255, about 0.502. Alpha needs no mask, since the shift leaves just 8
    // bits.
    return {static_cast<float>((colour >> 16) & 0xFFu) / 255.0f, static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(colour & 0xFFu) / 255.0f, static_cast<float>(colour >> 24) / 255.0f};
}

}  // namespace Platform
