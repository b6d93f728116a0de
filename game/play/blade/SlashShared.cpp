/*
 * Keeps the state that slashes share behind accessor functions: the hooks, the hit block, the
 * per-frame values and the default blade textures. Callers write straight through the returned
 * references during a frame. UpdateSlashShared then ages the block and the fading trails, and
 * reports the swipe speed before clearing it.
 */
#include "game/play/blade/SlashShared.h"

#include "game/play/blade/BladeStyle.h"
#include "game/play/blade/FadingTrails.h"
#include "game/shared/LocalisedTexture.h"

namespace {

struct SharedTextures {
    Brimsel::SmartPtr<Brimsel::Texture> blade;
    Brimsel::SmartPtr<Brimsel::Texture> glow;
};

SharedTextures& Textures()
{
    static SharedTextures textures;
    return textures;
}

bool g_trailPointsAllowed = false;
int g_trailsUpdated = 0;
float g_swipeSpeedFactor = 0.0f;

}  // namespace

SlashHooks& GetSlashHooks()
{
    static SlashHooks hooks;
    return hooks;
}

SlicingBlock& GetSlicingBlock()
{
    static SlicingBlock block;
    return block;
}

bool AreTrailPointsAllowed() { return g_trailPointsAllowed; }

void AllowTrailPoints() { g_trailPointsAllowed = true; }

int& TrailsUpdatedThisFrame() { return g_trailsUpdated; }

float& SwipeSpeedFactor() { return g_swipeSpeedFactor; }

void UpdateSlashShared(float dt)
{
    SlicingBlock& block = GetSlicingBlock();
    // The count stops at 5, so it cannot overflow. A block set with frames at 0 is lifted by the
    // fifth call: 1, 2, 3, 4, then 5.
    if (block.frames < 5)
        ++block.frames;
    if (block.frames >= 5)
        block.active = false;
    FadingTrails::GetInstance().FadeAll(dt);
    if (GetBladeStyle().mode == BladeColourMode::LERP)
        AdvanceBladeColour(dt, nullptr);
    // Sent even when it is 0, so a frame without a swipe is reported too. The reset has to come
    // after it, or the hook would get nothing but zeros.
    GetSlashHooks().swipeSoundLevel.Invoke(g_swipeSpeedFactor);
    g_swipeSpeedFactor = 0.0f;
}

void DrawFadingTrails() { FadingTrails::GetInstance().DrawAll(); }

void LoadSlashResources()
{
    Textures().blade = LoadLocalisedTexture("blade.tex");
    Textures().glow = LoadLocalisedTexture("rave_blade_glow.tex");
    FadingTrails::GetInstance().Allocate();
}

void UnloadSlashResources()
{
    Textures() = SharedTextures{};
    GetBladeStyle().customTexture = nullptr;
    FadingTrails::GetInstance().Free();
}

Brimsel::Texture* GetDefaultBladeTexture() { return Textures().blade.Get(); }

Brimsel::Texture* GetBladeGlowTexture() { return Textures().glow.Get(); }
