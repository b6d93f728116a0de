#pragma once

#include "platform/gfx/GfxEnums.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/GlApi.h"
#include "platform/gfx/Resources.h"

#include <cstdint>

// The device's state values in GL's terms.

namespace Platform {

GLenum CompareOf(std::uint32_t value);
GLenum BlendOf(std::uint32_t value);
GLenum BlendEquationOf(std::uint32_t value);
GLenum ModeOf(PrimitiveType type);
GLint AddressOf(std::uint32_t value);
GLint MinFilterOf(std::uint32_t minFilter, std::uint32_t mipFilter);

struct AttributeFormat {
    GLint size;
    GLenum type;
    GLboolean normalised;
};

AttributeFormat AttributeFormatOf(DeclType type);

// A packed ARGB colour as four floats from 0 to 1.
ColourValue Unpack(PackedColour colour);

}  // namespace Platform
