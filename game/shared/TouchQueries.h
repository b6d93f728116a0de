#pragma once

#include "game/shared/GameGlobals.h"

// The touch points as every control polls them.

// preferred when it is 0..15, active (phase above 0) and inside the closed
// rectangle; else the lowest such index; -1 when none.
int FindTouchInRect(int preferred, float minX, float maxX, float minY, float maxY);

// 2 pressed this frame, 1 held, 0 otherwise (also for an index outside 0..15).
int GetTouchState(int index);

// The touch point of an index 0..15.
const TouchPoint& GetTouchPoint(int index);
