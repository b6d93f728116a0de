#pragma once

#include "engine/core/Vector.h"

#include <array>
#include <cstdint>

struct ParticleEmitter;

// One slot of the particle pool.
struct Particle {
    Vector3 position;  // relative to the emitter for Local templates
    Vector3 velocity;
    Vector3 gravity;
    // Red, green, blue, alpha at birth, and the steps to the middle and end.
    std::array<std::uint8_t, 4> colourStart{};
    std::array<std::int16_t, 4> colourToMiddle{};
    std::array<std::int16_t, 4> colourToEnd{};
    float life = 0.0f;
    float remaining = 0.0f;
    float remainingAtDeath = 0.0f;  // life x (1 - the emitter's lifeScale)
    std::uint16_t next = 0;  // same template's live list, or the free list
    std::uint16_t angle = 0;
    float spinStart = 0.0f;  // turns per second
    float spinEnd = 0.0f;
    std::uint16_t cycleXPhase = 0;
    float cycleXStart = 0.0f;
    float cycleXEnd = 0.0f;
    std::uint16_t cycleYPhase = 0;
    float cycleYStart = 0.0f;
    float cycleYEnd = 0.0f;
    float wobbleStart = 0.0f;  // rotate-cycle amplitude, degrees
    float wobbleEnd = 0.0f;
    float wobbleOffset = 0.0f;  // turns
    float wobbleSpeed = 0.0f;  // cycles per second
    float wobbleSpeedChange = 0.0f;  // per second
    std::uint16_t sizeStart = 0;
    std::uint16_t sizeMiddle = 0;
    std::uint16_t sizeEnd = 0;
    std::uint8_t sideways = 0;
    ParticleEmitter* emitter = nullptr;
};
