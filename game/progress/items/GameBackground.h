#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

// The picture behind the world: "gb_game.tex" unless a background item is
// equipped. The game state draws whatever this holds.

// Loads "<name>.tex", or "gb_game.tex" for a null name; a missing file
// leaves no background.
void LoadGameBackground(const char* name);
// A new reference to the current background; null when there is none.
Brimsel::SmartPtr<Brimsel::Texture> GetGameBackground();
// Drops the background (at shut-down).
void ReleaseGameBackground();
