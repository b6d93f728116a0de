#pragma once

// The screens' long-lived parts: their services, the round's screens, the
// dojo links, the back icon and the texture sets every screen shares; and
// the cue names handed to the sound manager ahead of play.
void SetUpScreens();
void TearDownScreens();
void PreloadGameCues();
