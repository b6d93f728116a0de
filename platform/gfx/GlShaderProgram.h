#pragma once

#include "platform/gfx/ShaderProgram.h"

#include <memory>
#include <string>

namespace Platform {

// A program compiled and linked in the device's OpenGL context; its inputs
// are bound to the attribute locations of their usages before linking.
class GlShaderProgram final : public ShaderProgram {
public:
    // contextAlive turns false when the context is gone; the program then
    // frees nothing on the GPU.
    GlShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    std::vector<ProgramAttribute> attributes, std::shared_ptr<const bool> contextAlive);
    ~GlShaderProgram() override;

    unsigned int Name() const { return m_name; }
    // Makes the program current and sends its uniforms and the alpha test.
    void Apply(bool alphaTest, std::uint32_t alphaFunc, std::uint32_t alphaRef) const;

private:
    std::shared_ptr<const bool> m_contextAlive;
    unsigned int m_name = 0;
};

}  // namespace Platform
