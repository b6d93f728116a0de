/*
 * Answers polls of the shared touch points by index, so a control can find a touch, keep its index
 * and ask for its state in later frames.
 */
#include "game/shared/TouchQueries.h"

#include "game/shared/GameGlobals.h"

namespace {

// The index is not checked here; callers keep it within the array.
bool IsActiveInside(int index, float minX, float maxX, float minY, float maxY)
{
    const TouchPoint& point = g_globals.touchPoints[index];
    return point.phase > 0.0f && minX <= point.x && point.x <= maxX && minY <= point.y && point.y <= maxY;
}

}  // namespace

int FindTouchInRect(int preferred, float minX, float maxX, float minY, float maxY)
{
    if (preferred >= 0 && preferred < kTouchPointCount && IsActiveInside(preferred, minX, maxX, minY, maxY))
        return preferred;
    for (int i = 0; i < kTouchPointCount; ++i) {
        if (IsActiveInside(i, minX, maxX, minY, maxY))
            return i;
    }
    return -1;
}

int GetTouchState(int index)
{
    if (index < 0 || index >= kTouchPointCount)
        return 0;
    const float phase = g_globals.touchPoints[index].phase;
    // Phases are compared exactly, so any value other than 2 or 1 gives 0.
    if (phase == 2.0f)
        return 2;
    if (phase == 1.0f)
        return 1;
    return 0;
}
