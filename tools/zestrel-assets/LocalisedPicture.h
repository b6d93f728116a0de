#pragma once

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/Canvas.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <string>

// English and French texts of one picture.
struct Words {
    const char* en;
    const char* fr;
};

// A picture with words, drawn twice: the English one under "textures/", the
// French one under "textures/fr/", where the game looks first in French.
template <class Make>
void AddInBothLanguages(ArchiveWriter& archive, const std::string& name, const Words& words, Make make)
{
    archive.AddFile("fruit/textures/" + name, Tex2Of(make(std::string(words.en)).Image()));
    archive.AddFile("fruit/textures/fr/" + name, Tex2Of(make(std::string(words.fr)).Image()));
}
