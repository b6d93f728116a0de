#pragma once

#include "engine/resources/ProceduralImage.h"

#include <string>
#include <utility>
#include <vector>

class ArchiveWriter;

// The particle pictures, by the names "particles/particles.xml" gives them:
// white shapes whose alpha is the shape, so each effect tints them with its
// own colours.
std::vector<std::pair<std::string, Brimsel::ProceduralImage>> DrawParticleTextures();

// The blade ribbon "blade.tex" and the glow of finished strokes
// "rave_blade_glow.tex": u runs along the trail and repeats, v across it
// with the blade's path at 0.5.
Brimsel::ProceduralImage DrawBladeTexture();
Brimsel::ProceduralImage DrawBladeGlowTexture();

// Stores them under "fruit/particles/" and "fruit/textures/".
void AddEffectTextures(ArchiveWriter& archive);
