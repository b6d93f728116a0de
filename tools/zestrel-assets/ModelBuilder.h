#pragma once

class ArchiveWriter;

// Builds the stand-in models the game loads (the bombs, one fruit with its
// halves and outline, the two slice flashes) with a texture beside each, and
// stores them in the archive under "fruit/models/".
void AddStandInModels(ArchiveWriter& archive);
