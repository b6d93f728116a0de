/*
 * Plain value types for fixed-function lighting state, whose defaulted equality compares member by
 * member.
 */
#pragma once

#include "platform/gfx/GfxEnums.h"
#include "platform/gfx/GfxTypes.h"

namespace Platform {

struct Light {
    LightType type = LightType::Directional;
    ColourValue diffuse{1.0f, 1.0f, 1.0f, 0.0f};
    ColourValue specular{};
    ColourValue ambient{};
    Float3 position{};
    Float3 direction{0.0f, 0.0f, 1.0f};
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
    // Floats compare by value, not by bits: a NaN in range, say, makes a light unequal even to its
    // own copy, while 0.0 and -0.0 count as equal.
    friend bool operator==(const Light&, const Light&) = default;
};

struct Material {
    ColourValue diffuse{};
    ColourValue ambient{};
    ColourValue specular{};
    ColourValue emissive{};
    float power = 0.0f;
    friend bool operator==(const Material&, const Material&) = default;
};

constexpr int kMaxLights = 8;  // lights the emulation lights with at once

}  // namespace Platform
