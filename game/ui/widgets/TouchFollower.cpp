/*
 * Tracks one touch across calls, so that a caller sees Pressed, then Held for as long as the touch
 * lasts, then Released.
 */
#include "game/ui/widgets/TouchFollower.h"

#include "game/shared/TouchQueries.h"

TouchFollower::Step TouchFollower::Follow(float minX, float maxX, float minY, float maxY)
{
    if (index < 0) {
        const int found = FindTouchInRect(-1, minX, maxX, minY, maxY);
        if (found < 0 || GetTouchState(found) != 2)
            return Step::None;
        index = found;
        point = GetTouchPoint(found);
        return Step::Pressed;
    }
    // The area is not checked again, so a held touch may wander out of it.
    if (GetTouchState(index) != 0) {
        point = GetTouchPoint(index);
        return Step::Held;
    }
    index = -1;
    return Step::Released;
}

bool TouchFollower::Holds(float minX, float maxX, float minY, float maxY) const
{
    return point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY;
}
