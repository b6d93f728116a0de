#pragma once

#include "engine/text/StringTable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The game's one localised table, "translations", loaded for the current
// language with a fall-back to American English.

inline constexpr const char* kStringNotFound = "STRING NOT FOUND";

// Returns the whole content of a named file, or nothing when no file system
// holds it.
using StringFileReader = std::function<std::optional<std::vector<std::uint8_t>>(const char* path)>;

// Language number to file name: 0 "english_us" ... 13 "chinese"; any other
// number "english_us".
const char* LanguageName(int language);

// Loads (or reloads) the table for the language number through readFile.
void LoadStringTables(int language, const StringFileReader& readFile);
void UnloadStringTables();
bool AreStringTablesLoaded();

// The text of a string id or of a key; "STRING NOT FOUND" when there is none.
const char* LookupString(int id);
const char* LookupStringByKey(const char* key);

// The loaded table itself.
const StringTable& GetStringTable();
