#pragma once

#include <string>

class ArchiveWriter;

// Renders the game's bitmap fonts with FreeType and adds each ".fnt" file
// and its page textures (DDS, A8R8G8B8) to the archive as "fruit/fonts/...",
// together with the face itself as "fruit/fonts/zestrel.ttf" for the
// FreeType text. False (and error set) when the face cannot be read or a
// glyph cannot be rendered or placed.
bool AddBitmapFonts(ArchiveWriter& archive, std::string& error);

// The face every text of the pack is drawn with.
const char* TextFacePath();
