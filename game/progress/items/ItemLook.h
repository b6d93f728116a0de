#pragma once

#include "engine/core/Colour.h"

// Where an equipped item shows. The look of every slash belongs to the game
// play, which sits above the inventory and plugs its own look in at set-up;
// until then blades change nothing. Backgrounds go to the game background.

// A blade's trail look, as the blade's record holds it.
struct BladeLook {
    const Colour* colours = nullptr;
    int colourCount = 0;  // at most kMaxBladeColours
    int colourMode = 0;  // NONE 0, LERP 1, PER_SLASH 2, CONTINUOUS 3
    float speed = 1.0f;
    const char* particles = nullptr;  // null or empty: none
    const char* trailTexture = nullptr;  // file name with ".tex"
    bool particlesDirectional = false;
    const char* contactParticles = nullptr;
    const char* releaseParticles = nullptr;
};

inline constexpr int kMaxBladeColours = 16;

// The ribbon every slash draws.
struct BladeTrailSettings {
    float length = 1.0f;
    float startThickness = 1.0f;
    float endThickness = 0.0f;
    float pointScale = 1.0f;
    float uvLength = 0.0f;
    bool slashFlash = false;
    bool flipForUpsideDown = false;
};

class ItemLook {
public:
    virtual ~ItemLook() = default;

    virtual void SetBladeStyle(const BladeLook&) {}
    // The look of a slash without a blade.
    virtual void ResetBladeStyle() {}
    virtual void SetBladeSettings(const BladeTrailSettings&) {}
    virtual bool HasGameBackground() const;
    // Loads "<name>.tex" as the game background; null loads the default one.
    virtual void LoadGameBackground(const char* name);
};

// Installs where equips go; null puts back the one that does nothing.
void SetItemLook(ItemLook* look);
ItemLook& GetItemLook();
