/*
 * Keeps one unowned pointer to the screens in use, falling back on a default object for null, and
 * judges from the globals whether play is live.
 */
#include "game/play/round/RoundScreens.h"

#include "game/shared/GameGlobals.h"

#include <cmath>

namespace {

RoundScreens g_noScreens;
RoundScreens* g_screens = &g_noScreens;

}  // namespace

bool RoundScreens::IsGameplayActive()
{
    return std::fabs(g_globals.menuSlide) < 0.001f && !(g_globals.bombCountdown > 0.0f) && !g_globals.menuMode;
}

RoundScreens& GetRoundScreens() { return *g_screens; }

void SetRoundScreens(RoundScreens* screens) { g_screens = screens != nullptr ? screens : &g_noScreens; }
