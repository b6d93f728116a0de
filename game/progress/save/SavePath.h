#pragma once

#include <string>

// The full path of a player file in the save folder. False, with an empty
// path, when no save folder is known: the install folder may be read-only,
// so the files never fall back to the working directory.
bool BuildSavePath(const char* name, std::string& path);

// The save record's path, built on first use and kept for the run; empty
// when there is no save folder.
const std::string& GetSaveFilePath();
