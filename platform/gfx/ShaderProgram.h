#pragma once

#include "platform/gfx/Resources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A vertex input of a program and the declaration usage that feeds it.
struct ProgramAttribute {
    std::string name;
    DeclUsage usage = DeclUsage::Position;
    std::uint8_t usageIndex = 0;
};

enum class UniformType : std::uint8_t { Int, Float, Vec2, Vec3, Vec4, Mat4 };

struct UniformValue {
    UniformType type = UniformType::Float;
    std::uint32_t count = 1;  // array elements
    std::vector<float> floats;
    std::vector<std::int32_t> ints;
};

// A program of the caller's own. Uniform values are kept here, by the names
// the sources use, and sent at each draw that runs the program. Samplers read
// texture unit 0, which holds the stage-0 texture. The device sets the
// uniforms "zAlphaTest", "zAlphaFunc" and "zAlphaRef" from its alpha-test
// states when the program declares them.
class ShaderProgram {
public:
    virtual ~ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool IsValid() const { return m_valid; }
    const std::string& GetFailure() const { return m_failure; }
    const std::vector<ProgramAttribute>& GetAttributes() const { return m_attributes; }

    // count elements of the type; matrices are 16 floats each, sent unchanged.
    void SetFloats(const std::string& name, UniformType type, const float* values, std::uint32_t count = 1);
    void SetInt(const std::string& name, std::int32_t value);
    const std::map<std::string, UniformValue>& GetUniforms() const { return m_uniforms; }

protected:
    explicit ShaderProgram(std::vector<ProgramAttribute> attributes) : m_attributes(std::move(attributes)) {}

    bool m_valid = false;
    std::string m_failure;

private:
    std::vector<ProgramAttribute> m_attributes;
    std::map<std::string, UniformValue> m_uniforms;
};

// Floats in one element of a uniform type.
std::uint32_t UniformTypeFloats(UniformType type);

}  // namespace Platform
