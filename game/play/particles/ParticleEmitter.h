#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

struct EmitterTemplate;

// One live effect. Callers write the steering fields after
// ParticleManager::CreateEmitter and release it when done; the values below
// are those CreateEmitter sets.
struct ParticleEmitter {
    float time = 0.0f;  // seconds of emitter time
    std::uint16_t enabled = 1;  // 0 emits nothing
    Vector3 position;  // where particles are born
    Vector3 velocity;  // added to position once per update, not per second
    float rate = 1.0f;  // emitter time per second of frame time; 0 stops it
    float lifeScale = 1.0f;  // fraction of their life its particles live
    float sizeScale = 1.0f;
    float timeScale = 1.0f;  // on the frame time of the emitter and its particles
    float rotationCos = 1.0f;  // turns emitted velocities
    float rotationSin = 0.0f;
    float velocityScale = 1.0f;
    std::uint8_t sideways = 0;  // particles turned a quarter turn
    const EmitterTemplate* effect = nullptr;
    ParticleEmitter* next = nullptr;  // live list
    // The owner's pointer to this emitter, cleared when it is released.
    ParticleEmitter** owner = nullptr;
    std::uint8_t runsWhilePaused = 0;
};
