#pragma once

#include "engine/resources/ProceduralImage.h"

#include <cstdint>
#include <vector>

class ArchiveWriter;

// The image as a one-level A8R8G8B8 texture file, on a power-of-two canvas of
// transparent pixels with its own size kept as the image size.
std::vector<std::uint8_t> Tex2Of(const Brimsel::ProceduralImage& image);

// Draws the stand-in textures the game loads first and stores them in the
// archive under "fruit/textures/" in the engine's own texture format.
void AddStandInTextures(ArchiveWriter& archive);
