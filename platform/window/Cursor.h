#pragma once

namespace Platform {

// The system cursor's display counter: showing adds one, hiding takes one,
// and the cursor is visible while the counter is 0 or more. It starts at 0.
// Each call returns the new counter.
int ShowSystemCursor(bool show);
int GetCursorDisplayCount();
bool IsCursorVisible();

}  // namespace Platform
