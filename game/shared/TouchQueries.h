#pragma once

// Queries over the 16 touch points of the game globals, which every control
// polls once per frame instead of receiving input events.

// preferred when it is an active point (phase above 0) inside the rectangle
// (bounds included), else the lowest such index; -1 when there is none.
int FindTouchInRect(int preferred, float minX, float maxX, float minY, float maxY);
// 2 pressed this frame, 1 held, 0 otherwise (or for an index outside 0..15).
int GetTouchState(int index);
