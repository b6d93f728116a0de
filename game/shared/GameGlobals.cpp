#include "game/shared/GameGlobals.h"

GameGlobals g_globals;

void ClearGameGlobals()
{
    // Zero means zero here: the touch phases too, until the session reset.
    g_globals = GameGlobals{};
    for (TouchPoint& touch : g_globals.touchPoints)
        touch.phase = 0.0f;
}
