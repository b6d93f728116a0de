#pragma once

#include <tinyxml.h>

class FileHandle;

// XML documents load and save through the mounted file systems, never
// through the XML library's own file functions, so that scrambling, the
// archive and safe saving apply to them.

// Loads name; when it exists but is empty, unreadable or does not parse, its backup
// ("<name>.bak", kept by SaveFile) is loaded instead if there is one.
bool LoadFile(TiXmlDocument& document, const char* name);
// LoadFile for the player's own files: one that exists but is unreadable or
// does not parse is first moved aside to "<name>.corrupt" (replacing an older
// one), so the next save cannot rotate it into the backup's place; then the
// backup is loaded.
bool LoadPlayerFile(TiXmlDocument& document, const char* name);
// Loads the handle's file, which is opened, read and closed again.
// Errors: TIXML_ERROR_DOCUMENT_EMPTY for a missing or empty file,
// TIXML_ERROR_OPENING_FILE when it cannot be read, else the parser's.
bool LoadFileHandle(TiXmlDocument& document, FileHandle& handle);
// Saves through a file that replaces the old one only once every byte is
// written and flushed; the previous file stays as "<name>.bak". False on
// any failure, leaving the old file untouched.
bool SaveFile(const TiXmlDocument& document, const char* name);
