#pragma once

// The screens' long-lived parts: their services, the round's screens, the
// dojo links and the back icon; and the cue names handed to the sound
// manager ahead of play.
void SetUpScreens();
void TearDownScreens();
void PreloadGameCues();
