#pragma once

#include "platform/gfx/GlApi.h"
#include "platform/gfx/GlEnums.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// What the GL device last sent, so that a draw sends only what changed.

namespace Platform {

class GraphicsDevice;
class VertexDeclaration;

// The uniform locations of the emulation program.
struct Uniforms {
    GLint world, view, projection, texture0, texTransform;
    GLint hasNormal, hasDiffuse, hasSpecular, lighting, normalise, specularEnable, colourVertex;
    GLint diffuseSource, ambientSource, specularSource, emissiveSource, globalAmbient;
    GLint matDiffuse, matAmbient, matSpecular, matEmissive, matPower;
    GLint lightCount, lightDirection, lightDiffuse, lightSpecular, lightAmbient;
    GLint texture, colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2, textureFactor;
    GLint addSpecular, alphaTest, alphaFunc, alphaRef;

    void Find(GLuint program);
};

// The last value sent to each GL setting the device drives, so that a draw
// sends only what changed since the one before.
enum class GlSlot : std::uint8_t {
    Viewport,
    DepthTest,
    DepthMask,
    DepthFunc,
    Blend,
    BlendFunc,
    BlendEquation,
    CullFace,
    ColourMask,
    Dither,
    StencilTest,
    StencilMask,
    ScissorTest,
    WrapS,
    WrapT,
    MagFilter,
    MinFilter,
    Count
};

class GlSettingCache {
public:
    using Value = std::array<GLint, 4>;
    // True, remembering the value, when it differs from the one last sent.
    bool Differs(GlSlot slot, Value value)
    {
        Entry& entry = m_entries[static_cast<std::size_t>(slot)];
        if (entry.known && entry.value == value)
            return false;
        entry.known = true;
        entry.value = value;
        return true;
    }
    void Toggle(GlSlot slot, GLenum capability, bool on)
    {
        if (!Differs(slot, {on ? 1 : 0, 0, 0, 0}))
            return;
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
    void SetColourMask(std::uint32_t mask)
    {
        const GLint r = (mask & 1u) != 0;
        const GLint g = (mask & 2u) != 0;
        const GLint b = (mask & 4u) != 0;
        const GLint a = (mask & 8u) != 0;
        if (Differs(GlSlot::ColourMask, {r, g, b, a}))
            glColorMask(r != 0, g != 0, b != 0, a != 0);
    }
    void SetDepthMask(bool on)
    {
        if (Differs(GlSlot::DepthMask, {on ? 1 : 0, 0, 0, 0}))
            glDepthMask(on ? GL_TRUE : GL_FALSE);
    }

private:
    struct Entry {
        Value value{};
        bool known = false;
    };
    std::array<Entry, static_cast<std::size_t>(GlSlot::Count)> m_entries{};
};

// The values last given to the emulation program's uniforms, by location.
// Uniforms belong to the program, so they survive other programs in between.
class UniformCache {
public:
    explicit UniformCache(std::function<void()> useProgram) : m_useProgram(std::move(useProgram)) {}

    void Int(GLint location, GLint value)
    {
        if (Differs(location, &value, sizeof value))
            glUniform1i(location, value);
    }
    void Float(GLint location, float value)
    {
        if (Differs(location, &value, sizeof value))
            glUniform1f(location, value);
    }
    void Colour(GLint location, const ColourValue& colour)
    {
        const std::array<float, 4> value{colour.r, colour.g, colour.b, colour.a};
        if (Differs(location, value.data(), sizeof value))
            glUniform4fv(location, 1, value.data());
    }
    void Matrix(GLint location, const float* matrix)
    {
        if (Differs(location, matrix, 16 * sizeof(float)))
            glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
    }
    void Vec3Array(GLint location, GLsizei count, const float* values)
    {
        if (Differs(location, values, static_cast<std::size_t>(count) * 3 * sizeof(float)))
            glUniform3fv(location, count, values);
    }
    void Vec4Array(GLint location, GLsizei count, const float* values)
    {
        if (Differs(location, values, static_cast<std::size_t>(count) * 4 * sizeof(float)))
            glUniform4fv(location, count, values);
    }

private:
    // Makes the program current when the value has to be sent.
    bool Differs(GLint location, const void* value, std::size_t size)
    {
        if (location < 0)
            return false;
        const auto at = static_cast<std::size_t>(location);
        if (at >= m_values.size())
            m_values.resize(at + 1);
        std::vector<std::uint8_t>& last = m_values[at];
        if (last.size() == size && std::memcmp(last.data(), value, size) == 0)
            return false;
        const auto* bytes = static_cast<const std::uint8_t*>(value);
        last.assign(bytes, bytes + size);
        m_useProgram();
        return true;
    }

    std::function<void()> m_useProgram;
    std::vector<std::vector<std::uint8_t>> m_values;
};

// One vertex attribute as last specified on the device's vertex array.
struct AttributeBinding {
    bool enabled = false;
    GLuint buffer = 0;
    AttributeFormat format{0, 0, GL_FALSE};
    GLsizei stride = 0;
    std::uintptr_t offset = 0;
    bool Same(const AttributeBinding& other) const
    {
        if (enabled != other.enabled)
            return false;
        return !enabled ||
            (buffer == other.buffer && format.size == other.format.size && format.type == other.format.type &&
             format.normalised == other.format.normalised && stride == other.stride && offset == other.offset);
    }
};

// The device's depth, blend, cull, mask and dither states, through settings.
void ApplyPipelineState(const GraphicsDevice& device, GlSettingCache& settings);

// The transforms, material, lights, texture stage and alpha test of the
// device to the emulation program's uniforms.
void SendEmulationUniforms(const GraphicsDevice& device, const VertexDeclaration& declaration, const Uniforms& uniforms,
                           UniformCache& cache);

}  // namespace Platform
