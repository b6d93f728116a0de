#pragma once

#include <string>

namespace Brimsel {

// Turns a path as the game spells it into the path on disk, for a directory
// file system whose root is root (null: the current directory).
// - "\" and "/" both separate folders.
// - When a segment does not exist as spelled, a case-insensitive match in
//   its folder is taken; segments that match nothing stay as spelled, so a
//   file about to be created keeps its name.
// - A path cannot leave its root: any ".." segment is refused, and an
//   absolute path is accepted only inside the save folder.
// False when the path is refused.
bool ResolveDirectPath(const char* root, const char* path, std::string& resolved);

}  // namespace Brimsel
