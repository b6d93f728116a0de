#pragma once

#include <cstdint>

// The device's enumerations. Their numbers follow the classic fixed-function
// numbering, so that values the engine computes (filter 2 = linear, address 3 =
// clamp, ...) can be handed over unchanged.

namespace Platform {

enum class RenderState : std::uint8_t {
    ZEnable,
    ZWriteEnable,
    ZFunc,  // CompareFunc
    AlphaTestEnable,
    AlphaFunc,  // CompareFunc
    AlphaRef,  // 0..255
    AlphaBlendEnable,
    SrcBlend,  // BlendFactor
    DestBlend,  // BlendFactor
    BlendOp,  // BlendOperation
    CullMode,  // CullMode
    Lighting,
    Ambient,  // PackedColour
    SpecularEnable,
    NormalizeNormals,
    ColorVertex,
    DiffuseMaterialSource,  // MaterialSource
    SpecularMaterialSource,
    AmbientMaterialSource,
    EmissiveMaterialSource,
    FogEnable,
    FogColor,  // PackedColour
    FogVertexMode,  // FogMode
    FogStart,  // float bits
    FogEnd,  // float bits
    ColorWriteEnable,  // bit 0 red, 1 green, 2 blue, 3 alpha
    DitherEnable,
    StencilEnable,
    ScissorTestEnable,
    TextureFactor,  // PackedColour
    Count
};

enum class SamplerState : std::uint8_t {
    AddressU,  // TextureAddress
    AddressV,
    MagFilter,  // TextureFilter
    MinFilter,
    MipFilter,
    Count
};

enum class TextureStageState : std::uint8_t {
    ColorOp,  // TextureOp
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    TextureTransformFlags,  // TextureTransform
    Count
};

enum class TransformKind : std::uint8_t { World, View, Projection, Texture0, Count };

enum class CompareFunc : std::uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class BlendFactor : std::uint32_t {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat
};
enum class BlendOperation : std::uint32_t { Add = 1, Subtract, RevSubtract, Min, Max };
// Clockwise / CounterClockwise: remove triangles that wind that way on screen.
enum class CullMode : std::uint32_t { None = 1, Clockwise, CounterClockwise };
enum class FogMode : std::uint32_t { None = 0, Exp, Exp2, Linear };
enum class MaterialSource : std::uint32_t { Material = 0, Colour1, Colour2 };
enum class TextureFilter : std::uint32_t { None = 0, Point, Linear, Anisotropic };
enum class TextureAddress : std::uint32_t { Wrap = 1, Mirror, Clamp, Border };
enum class TextureOp : std::uint32_t { Disable = 1, SelectArg1, SelectArg2, Modulate };
enum class TextureArg : std::uint32_t { Diffuse = 0, Current, Texture, TextureFactor };
enum class TextureTransform : std::uint32_t { Disable = 0, Count1, Count2, Count3, Count4 };

enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan
};

enum class LightType : std::uint32_t { Point = 1, Spot, Directional };

// Clear targets, combinable.
enum ClearFlags : std::uint32_t { ClearTarget = 1, ClearDepth = 2, ClearStencil = 4 };

// Flexible vertex format bits understood by SetVertexFormat.
enum VertexFormatBits : std::uint32_t {
    VertexPosition = 0x002,
    VertexNormal = 0x010,
    VertexDiffuse = 0x040,
    VertexSpecular = 0x080,
    VertexTexCountShift = 8,  // bits 8..11: number of two-float texture coordinate sets
    VertexTexCountMask = 0xF00,
};

template <typename E>
constexpr std::uint32_t StateValue(E value)
{
    return static_cast<std::uint32_t>(value);
}

}  // namespace Platform
