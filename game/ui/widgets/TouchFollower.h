#pragma once

#include "game/shared/GameGlobals.h"

// How a widget follows one touch: a touch is taken only in the frame it is
// pressed inside the widget's area, then copied while held. The copy is
// taken at the press as well and starts zeroed, so a press and release one
// frame apart are judged by where that touch was.
struct TouchFollower {
    enum class Step { None, Pressed, Held, Released };

    // One frame's step for the area; Released leaves the last copy in point.
    Step Follow(float minX, float maxX, float minY, float maxY);
    bool Holds(float minX, float maxX, float minY, float maxY) const;

    int index = -1;
    TouchPoint point{0.0f, 0.0f, 0.0f};
};
