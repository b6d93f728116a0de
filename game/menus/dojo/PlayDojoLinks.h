#pragma once

// Points the dojo's links at the world of play: its fruit by name and its
// juice splats. Called by the set-up once the play floor stands.
void LinkDojoToPlay();
