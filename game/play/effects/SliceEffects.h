#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

class Fruit;

// One flash along a cut: a flat mesh that flares along the cut line and
// collapses again within a few hundredths of a second.
struct SliceEffect {
    float time = 0.0f;  // keyframe time: 40 x rate per second, ends at 6
    float scale = 1.0f;
    float angle = 0.0f;  // degrees about z
    Vector3 position;
    std::int32_t mesh = 0;  // 0 normal, 1 critical
    Fruit* fruit = nullptr;  // held at its peak until this fruit is sliced
    SliceEffect* previous = nullptr;
    SliceEffect* next = nullptr;
};

constexpr int kSliceEffectPoolSize = 100;

// The pool of 100 flashes; the fruit table makes and frees it.
void CreateSliceEffectPool();
void DestroySliceEffectPool();
// Nothing when all 100 flashes are alive.
void SpawnSliceEffect(float x, float y, float z, float angle, float scale, int mesh, Fruit* fruit);
void UpdateAndDrawSliceEffects(float dt);
void RemoveSliceEffect(SliceEffect* node);
// Flashes held on a fruit let go and run out.
void ReleaseHeldSliceEffects();

// The live flashes, newest first.
SliceEffect* GetSliceEffectHead();
int GetSliceEffectCount();
