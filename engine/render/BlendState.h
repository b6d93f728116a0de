#pragma once

#include <cstdint>

// Blend factors in the device's numbering.
enum BlendFactorValue : std::uint32_t {
    kBlendFactorZero = 1,
    kBlendFactorOne = 2,
    kBlendFactorSourceAlpha = 5,
    kBlendFactorInverseSourceAlpha = 6,
};

// Alpha blending of the draws that follow: colour = source x sourceFactor +
// destination x destinationFactor. Does nothing while no device is ready.
void SetAlphaBlending(std::uint32_t sourceFactor, std::uint32_t destinationFactor);
void DisableAlphaBlending();
