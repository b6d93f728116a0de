#pragma once

// Small queries over the display and the shared game record.

// The logical screen the game lays everything out in: 320 units high on
// displays wider than 3:2, 480 units wide otherwise. Computed on every call,
// so a resize takes effect at once.
float GetVirtualScreenWidth();
float GetVirtualScreenHeight();

// The pointer's x lies right of the screen's centre.
bool IsPointerRightOfCentre();

// No countdown is ever reported on this platform.
bool IsCountdownActive();
