/*
 * Passes an equipped item's blade look on to the global blade functions of the play code through
 * one shared instance.
 */
#include "game/menus/dojo/PlayItemLook.h"

#include "game/play/blade/BladeStyle.h"

#include <algorithm>

PlayItemLook& PlayItemLook::GetInstance()
{
    static PlayItemLook look;
    return look;
}

void PlayItemLook::SetBladeStyle(const BladeLook& look)
{
    // A mode outside the enum is pulled into range before the cast: -1 becomes 0 and anything
    // above CONTINUOUS becomes CONTINUOUS.
    const int mode = std::clamp(look.colourMode, 0, static_cast<int>(BladeColourMode::CONTINUOUS));
    ::SetBladeStyle(look.colourCount, look.colours, static_cast<BladeColourMode>(mode), look.speed, look.particles,
                    look.trailTexture, look.particlesDirectional, look.contactParticles, look.releaseParticles);
}

void PlayItemLook::ResetBladeStyle() { ::ResetBladeStyle(); }

void PlayItemLook::SetBladeSettings(const BladeTrailSettings& settings)
{
    SetBladeShape(settings.slashFlash, settings.flipForUpsideDown, settings.length, settings.startThickness,
                  settings.endThickness, settings.pointScale, settings.uvLength);
}
