#pragma once

#include "engine/core/Colour.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "game/shared/BladeColourMode.h"

#include <array>
#include <cstdint>

constexpr int kBladeKeyCapacity = 16;

// The look every blade shares, set by the equipped blade or a blade modifier.
struct BladeStyle {
    std::array<Colour, kBladeKeyCapacity> keys;
    int keyCount = 1;
    float colourSpeed = 1.0f;  // keys per second in LERP mode
    float phase = 0.0f;
    Colour currentColour{0xFFFFFFFFu};
    BladeColourMode mode = BladeColourMode::NONE;
    std::uint32_t trailParticles = 0;  // name hashes, 0 for none
    // 0 no trail particles, 1 they follow the tip, 2 they also point along
    // the stroke.
    int directionalMode = 0;
    std::uint32_t contactParticles = 0;
    std::uint32_t releaseParticles = 0;
    Brimsel::SmartPtr<Brimsel::Texture> customTexture;

    BladeStyle() { keys.fill(Colour(0xFFFFFFFFu)); }
};

// The ribbon shape every blade shares.
struct BladeShape {
    bool slashFlash = false;  // a finished stroke leaves a fading copy
    bool flipUpsideDown = false;
    float length = 1.0f;
    float startThickness = 1.0f;
    float endThickness = 0.0f;
    float pointScale = 1.0f;
    float uvLength = 0.0f;  // trail length per texture repeat; 0 stretches it once
};

BladeStyle& GetBladeStyle();
const BladeShape& GetBladeShape();

// colours holds count entries; only the first 16 are kept and a count below
// 1 keeps one white key. Particle names that no loaded effect has are
// dropped. Empty or null names mean none.
void SetBladeStyle(int count, const Colour* colours, BladeColourMode mode, float speed, const char* particles,
                   const char* texture, bool directional, const char* contactParticles, const char* releaseParticles);
// One white key, mode NONE, no particles and no texture; the colour speed and
// the current colour stay.
void ResetBladeStyle();
void SetBladeShape(bool slashFlash, bool flipUpsideDown, float length, float startThickness, float endThickness,
                   float pointScale, float uvLength);

// Moves the colour phase by amount x the colour speed and recomputes the
// current colour (not for an amount of 0); out, when given, receives it.
void AdvanceBladeColour(float amount, Colour* out);
