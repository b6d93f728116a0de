#pragma once

#include <string>

namespace Brimsel {

// The player's save folder: $XDG_DATA_HOME (else ~/.local/share) followed by
// "/Tarnwell/Zestrel/". False when neither is known.
bool GetSaveFolderPath(std::string& folder);

// Creates every missing folder of the path's folder part ("a/b/c.xml" makes
// a/ and a/b/). A bare file name needs nothing. False when a folder could
// not be made.
bool CreateFoldersForFile(const char* path);
// Creates the folder and every missing level above it.
bool CreateFolders(const char* folder);

// Makes the install folder named by the machine settings the current
// directory. A missing setting or folder leaves the directory as it is.
bool EnterInstallFolder(const char* settingsKey, const char* valueName);

}  // namespace Brimsel
