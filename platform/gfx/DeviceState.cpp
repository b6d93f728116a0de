/*
 * Fills a new DeviceState with its starting values and converts floats to and from the 32-bit
 * words that render states are kept in. The constructor writes every render, sampler and texture
 * stage state through At, which turns an enumerator into an array index. Transforms, lights and
 * the material keep the defaults of their own types.
 */
#include "platform/gfx/DeviceState.h"

#include <bit>

namespace Platform {
namespace {

template <typename Array, typename Key>
auto& At(Array& array, Key key)
{
    // No range check: the key must be below the Count that sized the array.
    return array[static_cast<std::size_t>(key)];
}

}  // namespace

DeviceState::DeviceState()
{
    // A state added to the enumeration needs a line here, or it stays 0, which is no valid value
    // for enumerations that start at 1, such as CompareFunc.
    At(render, RenderState::ZEnable) = 1;  // the device always has a depth buffer
    At(render, RenderState::ZWriteEnable) = 1;
    At(render, RenderState::ZFunc) = StateValue(CompareFunc::LessEqual);
    At(render, RenderState::AlphaTestEnable) = 0;
    At(render, RenderState::AlphaFunc) = StateValue(CompareFunc::Always);
    At(render, RenderState::AlphaRef) = 0;
    At(render, RenderState::AlphaBlendEnable) = 0;
    // One and Zero make the source replace the target, so switching blending on alone changes
    // nothing in the picture.
    At(render, RenderState::SrcBlend) = StateValue(BlendFactor::One);
    At(render, RenderState::DestBlend) = StateValue(BlendFactor::Zero);
    At(render, RenderState::BlendOp) = StateValue(BlendOperation::Add);
    At(render, RenderState::CullMode) = StateValue(CullMode::CounterClockwise);
    At(render, RenderState::Lighting) = 1;
    At(render, RenderState::Ambient) = 0;
    At(render, RenderState::SpecularEnable) = 0;
    At(render, RenderState::NormalizeNormals) = 0;
    At(render, RenderState::ColorVertex) = 1;
    At(render, RenderState::DiffuseMaterialSource) = StateValue(MaterialSource::Colour1);
    At(render, RenderState::SpecularMaterialSource) = StateValue(MaterialSource::Colour2);
    At(render, RenderState::AmbientMaterialSource) = StateValue(MaterialSource::Material);
    At(render, RenderState::EmissiveMaterialSource) = StateValue(MaterialSource::Material);
    At(render, RenderState::FogEnable) = 0;
    At(render, RenderState::FogColor) = 0;
    At(render, RenderState::FogVertexMode) = StateValue(FogMode::None);
    // Stored as bits, not as a number: 1.0f becomes 0x3F800000. Read these back with BitsFloat.
    At(render, RenderState::FogStart) = FloatBits(0.0f);
    At(render, RenderState::FogEnd) = FloatBits(1.0f);
    // Bits 0 to 3 all set, so red, green, blue and alpha are all written.
    At(render, RenderState::ColorWriteEnable) = 0xF;
    At(render, RenderState::DitherEnable) = 0;
    At(render, RenderState::StencilEnable) = 0;
    At(render, RenderState::ScissorTestEnable) = 0;
    // Opaque white.
    At(render, RenderState::TextureFactor) = 0xFFFFFFFFu;

    for (auto& s : sampler) {
        At(s, SamplerState::AddressU) = StateValue(TextureAddress::Wrap);
        At(s, SamplerState::AddressV) = StateValue(TextureAddress::Wrap);
        At(s, SamplerState::MagFilter) = StateValue(TextureFilter::Point);
        At(s, SamplerState::MinFilter) = StateValue(TextureFilter::Point);
        // None means that only the base level of a texture is sampled until a mip filter is set.
        At(s, SamplerState::MipFilter) = StateValue(TextureFilter::None);
    }

    for (std::size_t i = 0; i < stage.size(); ++i) {
        auto& s = stage[i];
        // Only stage 0 starts active: it multiplies texture and current colour and takes its alpha
        // from the texture alone. Later stages start disabled.
        const bool first = i == 0;
        At(s, TextureStageState::ColorOp) = StateValue(first ? TextureOp::Modulate : TextureOp::Disable);
        At(s, TextureStageState::ColorArg1) = StateValue(TextureArg::Texture);
        At(s, TextureStageState::ColorArg2) = StateValue(TextureArg::Current);
        At(s, TextureStageState::AlphaOp) = StateValue(first ? TextureOp::SelectArg1 : TextureOp::Disable);
        At(s, TextureStageState::AlphaArg1) = StateValue(TextureArg::Texture);
        At(s, TextureStageState::AlphaArg2) = StateValue(TextureArg::Current);
        // Each stage starts with the coordinate set of its own number, so stage 1 reads set 1.
        At(s, TextureStageState::TexCoordIndex) = static_cast<std::uint32_t>(i);
        At(s, TextureStageState::TextureTransformFlags) = StateValue(TextureTransform::Disable);
    }
}

// Copies the bit pattern, where a plain cast would round to a whole number. BitsFloat undoes it
// exactly.
std::uint32_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

float BitsFloat(std::uint32_t bits) { return std::bit_cast<float>(bits); }

}  // namespace Platform
