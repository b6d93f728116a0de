#pragma once

#include "platform/gfx/GfxEnums.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Lighting.h"

#include <array>
#include <cstdint>

namespace Platform {

constexpr int kSamplerCount = 2;
constexpr int kTextureStageCount = 2;

// Everything the fixed-function pipeline keeps between draws. Starts at the
// classic device defaults; stays as set until changed (or until a reset).
struct DeviceState {
    DeviceState();

    std::array<std::uint32_t, static_cast<std::size_t>(RenderState::Count)> render{};
    std::array<std::array<std::uint32_t, static_cast<std::size_t>(SamplerState::Count)>, kSamplerCount> sampler{};
    std::array<std::array<std::uint32_t, static_cast<std::size_t>(TextureStageState::Count)>, kTextureStageCount>
        stage{};
    std::array<Matrix4, static_cast<std::size_t>(TransformKind::Count)> transform{};
    std::array<Light, kMaxLights> light{};
    std::array<bool, kMaxLights> lightEnabled{};
    Material material{};
};

// Render states that hold a float carry its bits.
std::uint32_t FloatBits(float value);
float BitsFloat(std::uint32_t bits);

}  // namespace Platform
