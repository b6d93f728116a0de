/*
 * Keeps uniform values by name until a draw reads them through GetUniforms; setting a name again
 * replaces its type, count and data.
 */
#include "platform/gfx/ShaderProgram.h"

namespace Platform {

std::uint32_t UniformTypeFloats(UniformType type)
{
    switch (type) {
    case UniformType::Float: return 1;
    case UniformType::Vec2: return 2;
    case UniformType::Vec3: return 3;
    case UniformType::Vec4: return 4;
    case UniformType::Mat4: return 16;
    case UniformType::Int: return 0;
    }
    return 0;
}

void ShaderProgram::SetFloats(const std::string& name, UniformType type, const float* values, std::uint32_t count)
{
    UniformValue& value = m_uniforms[name];
    value.type = type;
    value.count = count;
    value.ints.clear();
    // Two Mat4 elements copy 16 * 2 = 32 floats, so values must point to at least that many.
    value.floats.assign(values, values + static_cast<std::size_t>(UniformTypeFloats(type)) * count);
}

void ShaderProgram::SetInt(const std::string& name, std::int32_t value)
{
    UniformValue& v = m_uniforms[name];
    v.type = UniformType::Int;
    v.count = 1;
    v.floats.clear();
    v.ints.assign(1, value);
}

}  // namespace Platform
