#pragma once

// The shared fonts of the game globals: the text font and the three number
// fonts loaded at set-up, deleted at shut-down with the silver one that the
// first coin counter makes.
void LoadSharedFonts();
void UnloadSharedFonts();
