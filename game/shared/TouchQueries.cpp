#include "game/shared/TouchQueries.h"

namespace {

bool ActiveInside(const TouchPoint& point, float minX, float maxX, float minY, float maxY)
{
    return point.phase > 0.0f && point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY;
}

}  // namespace

int FindTouchInRect(int preferred, float minX, float maxX, float minY, float maxY)
{
    if (preferred >= 0 && preferred < kTouchPointCount &&
        ActiveInside(g_globals.touchPoints[preferred], minX, maxX, minY, maxY))
        return preferred;
    for (int index = 0; index < kTouchPointCount; ++index) {
        if (ActiveInside(g_globals.touchPoints[index], minX, maxX, minY, maxY))
            return index;
    }
    return -1;
}

int GetTouchState(int index)
{
    if (index < 0 || index >= kTouchPointCount)
        return 0;
    const float phase = g_globals.touchPoints[index].phase;
    if (phase == 2.0f)
        return 2;
    if (phase == 1.0f)
        return 1;
    return 0;
}

const TouchPoint& GetTouchPoint(int index) { return g_globals.touchPoints[index]; }
