#pragma once

class ArchiveWriter;

// The menu screens' pictures: the title words and buttons, the mode choice,
// the pause overlay, the options and about pages, the end of a game with its
// mentor, boards and bonus box, in English and, where they carry words, in
// French under "textures/fr/".
void AddMenuTextures(ArchiveWriter& archive);
