/*
 * Links a caller's shader pair once and, at each draw that uses it, sends the caller's uniforms
 * and the alpha-test state. Uniform locations are looked up lazily and kept in the order of the
 * uniform map, so later draws avoid asking by name.
 */
#include "platform/gfx/GlShaderProgram.h"

#include "platform/gfx/GlShaders.h"

// Has to precede the include: the header declares the GL functions themselves only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>

namespace Platform {

GlShaderProgram::GlShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                 std::vector<ProgramAttribute> attributes, std::shared_ptr<const bool> contextAlive)
    : ShaderProgram(std::move(attributes)), m_contextAlive(std::move(contextAlive))
{
    m_valid = LinkGlProgram(m_name, vertexSource.c_str(), fragmentSource.c_str(), GetAttributes(), m_failure);
    // After a failed link the alpha locations stay at -1, and the device draws with its own
    // program instead.
    if (!m_valid)
        return;
    m_alphaTestLocation = glGetUniformLocation(m_name, "zAlphaTest");
    m_alphaFuncLocation = glGetUniformLocation(m_name, "zAlphaFunc");
    m_alphaRefLocation = glGetUniformLocation(m_name, "zAlphaRef");
}

GlShaderProgram::~GlShaderProgram()
{
    // The flag is read before the delete because the program may be released after its context.
    if (m_name != 0 && m_contextAlive && *m_contextAlive)
        glDeleteProgram(m_name);
}

void GlShaderProgram::Apply(bool alphaTest, std::uint32_t alphaFunc, std::uint32_t alphaRef) const
{
    // The uniform calls below act on the current program, so this comes first.
    glUseProgram(m_name);
    const auto& uniforms = GetUniforms();
    if (m_uniformLocations.size() != uniforms.size()) {
        m_uniformLocations.clear();
        for (const auto& entry : uniforms)
            m_uniformLocations.push_back(glGetUniformLocation(m_name, entry.first.c_str()));
    }
    std::size_t index = 0;
    for (const auto& entry : uniforms) {
        // The index advances even for names the shader does not use, keeping both sequences in
        // step.
        const GLint location = m_uniformLocations[index++];
        if (location < 0)
            continue;
        const UniformValue& value = entry.second;
        const auto count = static_cast<GLsizei>(value.count);
        switch (value.type) {
        case UniformType::Int: glUniform1iv(location, 1, value.ints.data()); break;
        case UniformType::Float: glUniform1fv(location, count, value.floats.data()); break;
        case UniformType::Vec2: glUniform2fv(location, count, value.floats.data()); break;
        case UniformType::Vec3: glUniform3fv(location, count, value.floats.data()); break;
        case UniformType::Vec4: glUniform4fv(location, count, value.floats.data()); break;
        case UniformType::Mat4: glUniformMatrix4fv(location, count, GL_FALSE, value.floats.data()); break;
        }
    }
    // GL silently ignores location -1, so shaders without the alpha-test uniforms need no special
    // case.
    glUniform1i(m_alphaTestLocation, alphaTest ? 1 : 0);
    glUniform1i(m_alphaFuncLocation, static_cast<GLint>(alphaFunc));
    // Only the low eight bits count: 0x1FF is sent as 255.
    glUniform1i(m_alphaRefLocation, static_cast<GLint>(alphaRef & 0xFFu));
}

}  // namespace Platform
