/*
 * Translates the device's recorded fixed-function state into GL calls, sending only values that
 * differ from the last ones sent. ApplyPipelineState handles context settings through a
 * GlSettingCache, while SendEmulationUniforms feeds the emulation program through a UniformCache.
 * Uniforms::Find has to run on the linked program before the first send, since the uniform cache
 * is keyed by the locations it stores. Both caches trust their own record, so a GL value changed
 * behind their back stays wrong until the device state changes.
 */
#include "platform/gfx/GlStateCache.h"

#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Lighting.h"

namespace Platform {

// Needs a successfully linked program, because locations are assigned at link time. A relink may
// move them, so they must then be looked up again.
void Uniforms::Find(GLuint program)
{
    // GL answers -1 for a name that is absent or that the linker removed as unused. UniformCache
    // ignores negative locations, so such a uniform needs no special case when values are sent.
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    world = at("uWorld");
    view = at("uView");
    projection = at("uProjection");
    texture0 = at("uTexture0");
    texTransform = at("uTexTransform");
    hasNormal = at("uHasNormal");
    hasDiffuse = at("uHasDiffuse");
    hasSpecular = at("uHasSpecular");
    lighting = at("uLighting");
    normalise = at("uNormalize");
    specularEnable = at("uSpecularEnable");
    colourVertex = at("uColorVertex");
    diffuseSource = at("uDiffuseSource");
    ambientSource = at("uAmbientSource");
    specularSource = at("uSpecularSource");
    emissiveSource = at("uEmissiveSource");
    globalAmbient = at("uGlobalAmbient");
    matDiffuse = at("uMatDiffuse");
    matAmbient = at("uMatAmbient");
    matSpecular = at("uMatSpecular");
    matEmissive = at("uMatEmissive");
    matPower = at("uMatPower");
    lightCount = at("uLightCount");
    // The bare name of an array gives the location of element 0, from which the whole array is
    // sent in one call.
    lightDirection = at("uLightDirection");
    lightDiffuse = at("uLightDiffuse");
    lightSpecular = at("uLightSpecular");
    lightAmbient = at("uLightAmbient");
    texture = at("uTexture");
    colourOp = at("uColorOp");
    colourArg1 = at("uColorArg1");
    colourArg2 = at("uColorArg2");
    alphaOp = at("uAlphaOp");
    alphaArg1 = at("uAlphaArg1");
    alphaArg2 = at("uAlphaArg2");
    textureFactor = at("uTextureFactor");
    addSpecular = at("uAddSpecular");
    alphaTest = at("uAlphaTest");
    alphaFunc = at("uAlphaFunc");
    alphaRef = at("uAlphaRef");
}

// Reads every setting afresh on each call and leaves it to the cache to drop repeats. Code that
// changes one of these settings elsewhere, such as the depth or colour mask, which also limit
// glClear, must go through the same settings object.
void ApplyPipelineState(const GraphicsDevice& device, GlSettingCache& settings)
{
    const auto rs = [&device](RenderState state) { return device.GetRenderState(state); };
    settings.Toggle(GlSlot::DepthTest, GL_DEPTH_TEST, rs(RenderState::ZEnable) != 0);
    settings.SetDepthMask(rs(RenderState::ZWriteEnable) != 0);
    const auto depthFunc = static_cast<GLint>(CompareOf(rs(RenderState::ZFunc)));
    if (settings.Differs(GlSlot::DepthFunc, {depthFunc, 0, 0, 0}))
        glDepthFunc(static_cast<GLenum>(depthFunc));

    settings.Toggle(GlSlot::Blend, GL_BLEND, rs(RenderState::AlphaBlendEnable) != 0);
    // Both factors share one slot because glBlendFunc sets them together; a change to either sends
    // the pair.
    const auto source = static_cast<GLint>(BlendOf(rs(RenderState::SrcBlend)));
    const auto destination = static_cast<GLint>(BlendOf(rs(RenderState::DestBlend)));
    if (settings.Differs(GlSlot::BlendFunc, {source, destination, 0, 0}))
        glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
    const auto equation = static_cast<GLint>(BlendEquationOf(rs(RenderState::BlendOp)));
    if (settings.Differs(GlSlot::BlendEquation, {equation, 0, 0, 0}))
        glBlendEquation(static_cast<GLenum>(equation));

    // Window y runs upwards in GL as on screen, so on-screen windings match.
    GLint cull = 0;
    // GL counts counter-clockwise triangles as front faces here, so removing clockwise ones means
    // culling GL_BACK. Any other mode leaves cull at 0, which stands for no culling.
    switch (static_cast<CullMode>(rs(RenderState::CullMode))) {
    case CullMode::Clockwise: cull = GL_BACK; break;
    case CullMode::CounterClockwise: cull = GL_FRONT; break;
    default: break;
    }
    // One slot covers both the enable switch and the face. Going from Clockwise to no culling
    // changes it from GL_BACK to 0 and sends a single glDisable; going back sends all three calls
    // again.
    if (settings.Differs(GlSlot::CullFace, {cull, 0, 0, 0})) {
        if (cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(static_cast<GLenum>(cull));
        }
    }

    // Bits 0 to 3 stand for red, green, blue and alpha: a value of 7 writes colour and leaves the
    // target's alpha alone.
    settings.SetColourMask(rs(RenderState::ColorWriteEnable));
    settings.Toggle(GlSlot::Dither, GL_DITHER, rs(RenderState::DitherEnable) != 0);
    // Stencil and scissor tests are held off whatever the render states say; after the first call
    // this costs no GL call unless something switched them on through the same cache.
    settings.Toggle(GlSlot::StencilTest, GL_STENCIL_TEST, false);
    settings.Toggle(GlSlot::ScissorTest, GL_SCISSOR_TEST, false);
}

// Gathers everything the two shaders read from the device. The cache makes the program current
// only when a value really changed, so the program isn't necessarily current on return and the
// caller must see to that before drawing.
void SendEmulationUniforms(const GraphicsDevice& device, const VertexDeclaration& declaration, const Uniforms& u,
                           UniformCache& cache)
{
    const auto rs = [&device](RenderState state) { return device.GetRenderState(state); };
    cache.Matrix(u.world, device.GetTransform(TransformKind::World).m);
    cache.Matrix(u.view, device.GetTransform(TransformKind::View).m);
    cache.Matrix(u.projection, device.GetTransform(TransformKind::Projection).m);
    cache.Matrix(u.texture0, device.GetTransform(TransformKind::Texture0).m);
    // Any flag value other than Disable turns the transform on; the shader then multiplies (u, v,
    // 1, 0) by the texture matrix and keeps x and y.
    cache.Int(u.texTransform,
              device.GetTextureStageState(0, TextureStageState::TextureTransformFlags) !=
                  StateValue(TextureTransform::Disable));

    // An attribute without an enabled array still reads a constant in GL, so the shader can't tell
    // it is missing. These flags let it fall back to white diffuse, black specular or material
    // colours.
    cache.Int(u.hasNormal, declaration.Has(DeclUsage::Normal, 0));
    cache.Int(u.hasDiffuse, declaration.Has(DeclUsage::Colour, 0));
    cache.Int(u.hasSpecular, declaration.Has(DeclUsage::Colour, 1));
    cache.Int(u.lighting, rs(RenderState::Lighting) != 0);
    cache.Int(u.normalise, rs(RenderState::NormalizeNormals) != 0);
    cache.Int(u.specularEnable, rs(RenderState::SpecularEnable) != 0);
    // Same render state as above but a different stage: specularEnable decides whether lighting
    // computes highlights, addSpecular whether the fragment shader adds the specular colour,
    // including one taken from the vertex when lighting is off.
    cache.Int(u.addSpecular, rs(RenderState::SpecularEnable) != 0);
    cache.Int(u.colourVertex, rs(RenderState::ColorVertex) != 0);
    // The shader reads 1 as the vertex diffuse colour and 2 as the vertex specular colour,
    // provided colourVertex is on and the vertex has that colour; otherwise the material colour is
    // used.
    cache.Int(u.diffuseSource, static_cast<GLint>(rs(RenderState::DiffuseMaterialSource)));
    cache.Int(u.ambientSource, static_cast<GLint>(rs(RenderState::AmbientMaterialSource)));
    cache.Int(u.specularSource, static_cast<GLint>(rs(RenderState::SpecularMaterialSource)));
    cache.Int(u.emissiveSource, static_cast<GLint>(rs(RenderState::EmissiveMaterialSource)));
    cache.Colour(u.globalAmbient, Unpack(rs(RenderState::Ambient)));

    const Material& material = device.GetMaterial();
    cache.Colour(u.matDiffuse, material.diffuse);
    cache.Colour(u.matAmbient, material.ambient);
    cache.Colour(u.matSpecular, material.specular);
    cache.Colour(u.matEmissive, material.emissive);
    cache.Float(u.matPower, material.power);

    // Zero-filled so that unused tail entries are the same on each draw and don't make the cache
    // see a change.
    std::array<float, 3 * kMaxLights> directions{};
    std::array<float, 4 * kMaxLights> diffuse{};
    std::array<float, 4 * kMaxLights> specular{};
    std::array<float, 4 * kMaxLights> ambient{};
    GLint count = 0;
    // Packs the enabled lights to the front, since the shader loops from 0 to the count. With
    // lights 0 and 2 enabled, light 2 lands in slot 1: its direction in floats 3 to 5, its colours
    // in floats 4 to 7.
    for (int i = 0; i < kMaxLights; ++i) {
        if (!device.IsLightEnabled(i))
            continue;
        const Light light = device.GetLight(i);
        const auto at = static_cast<std::size_t>(count);
        directions[at * 3 + 0] = light.direction.x;
        directions[at * 3 + 1] = light.direction.y;
        directions[at * 3 + 2] = light.direction.z;
        const auto put = [at](std::array<float, 4 * kMaxLights>& into, const ColourValue& c) {
            into[at * 4 + 0] = c.r;
            into[at * 4 + 1] = c.g;
            into[at * 4 + 2] = c.b;
            into[at * 4 + 3] = c.a;
        };
        put(diffuse, light.diffuse);
        put(specular, light.specular);
        put(ambient, light.ambient);
        ++count;
    }
    cache.Int(u.lightCount, count);
    // The full arrays are sent whatever the count. The shader declares eight entries for each, so
    // kMaxLights can't grow without changing the shader as well.
    cache.Vec3Array(u.lightDirection, kMaxLights, directions.data());
    cache.Vec4Array(u.lightDiffuse, kMaxLights, diffuse.data());
    cache.Vec4Array(u.lightSpecular, kMaxLights, specular.data());
    cache.Vec4Array(u.lightAmbient, kMaxLights, ambient.data());

    const auto ts = [&device](TextureStageState state) {
        return static_cast<GLint>(device.GetTextureStageState(0, state));
    };
    cache.Int(u.colourOp, ts(TextureStageState::ColorOp));
    cache.Int(u.colourArg1, ts(TextureStageState::ColorArg1));
    cache.Int(u.colourArg2, ts(TextureStageState::ColorArg2));
    cache.Int(u.alphaOp, ts(TextureStageState::AlphaOp));
    cache.Int(u.alphaArg1, ts(TextureStageState::AlphaArg1));
    cache.Int(u.alphaArg2, ts(TextureStageState::AlphaArg2));
    cache.Colour(u.textureFactor, Unpack(rs(RenderState::TextureFactor)));
    cache.Int(u.alphaTest, rs(RenderState::AlphaTestEnable) != 0);
    cache.Int(u.alphaFunc, static_cast<GLint>(rs(RenderState::AlphaFunc)));
    // Keeps the reference in 0..255, the scale the shader rounds alpha to. An alpha of 0.5 becomes
    // int(127.5 + 0.5) = 128, so it passes "greater or equal" against a reference of 128.
    cache.Int(u.alphaRef, static_cast<GLint>(rs(RenderState::AlphaRef) & 0xFFu));
}

}  // namespace Platform
