#pragma once

class ArchiveWriter;

// Draws the stand-in textures the game loads first and stores them in the
// archive under "fruit/textures/" in the engine's own texture format.
void AddStandInTextures(ArchiveWriter& archive);
