/*
 * Width and height branch on the same aspect test, so a pair read together keeps the display's
 * shape: 16:9 gives about 569 by 320, 4:3 gives 480 by 360.
 */
#include "game/shared/GameQueries.h"

#include "engine/render/DisplayManager.h"
#include "game/shared/GameGlobals.h"

namespace {

// At exactly 1.5 both formulas give 480 by 320.
constexpr float kWideAspect = 1.5f;
constexpr float kShortSide = 320.0f;
constexpr float kLongSide = 480.0f;

}  // namespace

float GetVirtualScreenWidth()
{
    const Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    const float aspect = display.GetAspectRatio();
    return aspect > kWideAspect ? kShortSide * aspect : kLongSide;
}

float GetVirtualScreenHeight()
{
    const Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    return display.GetAspectRatio() > kWideAspect ? kShortSide : kLongSide * display.GetInverseAspectRatio();
}

bool IsPointerRightOfCentre() { return g_globals.pointerX > 0.0f; }

bool IsCountdownActive() { return false; }
