#pragma once

#include <vector>

class ArchiveWriter;
struct FruitLook;

// Builds the stand-in models the game loads (the bombs, every fruit with its
// halves and outline, the two slice flashes) with a texture beside each, and
// stores them in the archive under "fruit/models/".
void AddStandInModels(ArchiveWriter& archive, const std::vector<FruitLook>& looks);
