#pragma once

#include <string>

// Turns the data folder into an install folder: every file under
// "<data>/fruit/" becomes an encrypted entry "fruit/..." of "fruit.bin",
// every other file is copied loose (the data folder's own README.md
// excepted), and every file whose name contains ".xml" is scrambled.
bool BuildPack(const std::string& dataFolder, const std::string& installFolder, const char* password,
               std::string& error);

// Reads a file, scrambles it from position 0 and writes the result; the
// same call unscrambles.
bool ScrambleFile(const std::string& inputPath, const std::string& outputPath, std::string& error);
