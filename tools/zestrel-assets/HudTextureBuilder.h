#pragma once

class ArchiveWriter;

// The pictures of the round's score display: the fruit icon, the score
// caption and the new-best badge, under "fruit/textures/".
void AddHudTextures(ArchiveWriter& archive);
