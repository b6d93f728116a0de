#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Delegate.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

// What every slash shares for the whole run.

// A hit on a bomb or a menu fruit blocks every slash's hit tests for five
// frames.
struct SlicingBlock {
    bool active = false;
    int frames = 0;
};

// What the slashes ask of the parts of the game around them; each is
// installed by the part that knows the answer, and an empty one answers
// no, black or nothing.
struct SlashHooks {
    // The current wave's critical factor is above half the critical chance:
    // the blade glows and trails critical stars.
    Brimsel::Delegate0<bool> criticalGlow;
    // The colour the glow pulls the blade towards.
    Brimsel::Delegate0<Colour> criticalColour;
    // The frame's largest swipe speed, for the equipped blade's swipe sound.
    Brimsel::Delegate1<void, float> swipeSoundLevel;
};

SlashHooks& GetSlashHooks();
SlicingBlock& GetSlicingBlock();

// Trail points are refused until a slash has been updated once.
bool AreTrailPointsAllowed();
void AllowTrailPoints();

// Trails with more than two vertices updated this frame; the first trail
// drawn in a frame clears it.
int& TrailsUpdatedThisFrame();
// The largest swipe speed factor of the frame (the slash update raises it).
float& SwipeSpeedFactor();

// Once per frame: the slicing block, the fading trails, the LERP colour and
// the swipe sound level.
void UpdateSlashShared(float dt);

// The glowing copies of finished strokes, once per frame in the game's draw.
void DrawFadingTrails();

// "blade.tex", "rave_blade_glow.tex" and the fading trails.
void LoadSlashResources();
void UnloadSlashResources();
Brimsel::Texture* GetDefaultBladeTexture();
Brimsel::Texture* GetBladeGlowTexture();
