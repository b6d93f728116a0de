#pragma once

class ArchiveWriter;

// Draws the in-game HUD's own pictures into "fruit/textures/": the score
// icon, caption and new-best banner, the coin, the blast ring (its outer
// edge at 27/32 of the picture) and the flat golden texture of the blitz
// backdrop (height a multiple of 8).
void AddHudTextures(ArchiveWriter& archive);
