#pragma once

#include "platform/gfx/ShaderProgram.h"

#include <memory>
#include <string>
#include <vector>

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
    // Locations of the alpha-test uniforms, and of the caller's uniforms in
    // their map order; names are only ever added, so a new count means new names.
    int m_alphaTestLocation = -1;
    int m_alphaFuncLocation = -1;
    int m_alphaRefLocation = -1;
    mutable std::vector<int> m_uniformLocations;
};

}  // namespace Platform
