#pragma once

class ArchiveWriter;

// The pictures of the power-ups under "fruit/textures/": each power's bar,
// popup and effect pictures, the blitz banners "blitz_1" to "blitz_6" and
// the exploding-fruit ring "explosion_radius.tex".
void AddPowerTextures(ArchiveWriter& archive);
