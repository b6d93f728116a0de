#pragma once

#include "engine/resources/ProceduralImage.h"

#include <string>
#include <utility>
#include <vector>

class ArchiveWriter;
struct FruitLook;

// The pictures of the play field, by their file names under "textures/":
// fruit shadows and icons, the juice atlas, the bomb ray and popups, the
// flash, the combo stars and the combo, critical and bonus popups.
std::vector<std::pair<std::string, Brimsel::ProceduralImage>> DrawPlayTextures(const std::vector<FruitLook>& looks);

// False when the text face cannot be opened.
bool AddPlayTextures(ArchiveWriter& archive, const std::vector<FruitLook>& looks, std::string& error);
