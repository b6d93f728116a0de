#pragma once

// Plays a cue once on the game's effect pool (volume 1, no finished
// handler); nothing when there is no pool or every channel is busy.
void PlayGameCue(const char* name, float weight = 1.0f);
