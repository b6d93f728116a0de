#pragma once

#include <string>

// Synthesises the stand-in sounds and writes the four bank files under
// "<install folder>/Sound/Win32Project/Win/": Zestrel.xgs, Zestrel.xwb (the
// effects), Zestrelstream.xwb (the music) and Zestrel.xsb (the cues).
bool BuildSoundBanks(const std::string& installFolder, std::string& error);
