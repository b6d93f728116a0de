/*
 * Holds the process's one string table and answers lookups by id or by key. Loading reads two
 * files through the caller's reader: the header file with the keys, then the language file with
 * the texts. The table and its loaded flag live in one static object that every function here
 * reaches through Tables.
 */
#include "engine/text/StringTables.h"

#include <iterator>
#include <string>

namespace {

constexpr const char* kTableName = "translations";
constexpr const char* kFallbackLanguage = "english_us";

struct LoadedStringTables {
    StringTable table;
    bool loaded = false;
};

LoadedStringTables& Tables()
{
    static LoadedStringTables tables;
    return tables;
}

bool LoadFile(StringTable::RecordKind kind, const std::string& path, const StringFileReader& readFile)
{
    // A file that cannot be read and one the table rejects both give false, so the caller's
    // fall-back covers either case.
    const std::optional<std::vector<std::uint8_t>> file = readFile(path.c_str());
    return file && Tables().table.LoadFromMemory(kind, *file);
}

std::string LanguageFilePath(const char* language)
{
    return std::string("stringtables/") + kTableName + "_" + language + ".str";
}

}  // namespace

const char* LanguageName(int language)
{
    // The position in this array is the language number, so reordering entries changes which file
    // a number loads.
    static constexpr const char* kNames[] = {"english_us", "english_uk", "french",   "spanish", "german",
                                             "italian",    "dutch",      "swedish",  "danish",  "norwegian",
                                             "finnish",    "korean",     "japanese", "chinese"};
    if (language < 0 || language >= static_cast<int>(std::size(kNames)))
        return kFallbackLanguage;
    return kNames[language];
}

void LoadStringTables(int language, const StringFileReader& readFile)
{
    LoadedStringTables& tables = Tables();
    // A reload empties the table first, so nothing of the previous language stays behind.
    if (tables.loaded)
        tables.table.Clear();

    // A missing header leaves every lookup unanswered but is no failure.
    LoadFile(StringTable::RecordKind::Header, std::string("stringtables/") + kTableName + "_header.str", readFile);
    // Language 2 tries "stringtables/translations_french.str" and, if that fails,
    // "stringtables/translations_english_us.str".
    if (!LoadFile(StringTable::RecordKind::Language, LanguageFilePath(LanguageName(language)), readFile))
        LoadFile(StringTable::RecordKind::Language, LanguageFilePath(kFallbackLanguage), readFile);
    // Set whatever the reads returned: the flag says that a load was run, not that texts were
    // found.
    tables.loaded = true;
}

void UnloadStringTables()
{
    LoadedStringTables& tables = Tables();
    if (!tables.loaded)
        return;
    tables.table.Clear();
    tables.loaded = false;
}

bool AreStringTablesLoaded() { return Tables().loaded; }

const char* LookupString(int id)
{
    const char* text = Tables().table.TextOfId(id);
    return text != nullptr ? text : kStringNotFound;
}

const char* LookupStringByKey(const char* key)
{
    const StringTable& table = Tables().table;
    // The key leads to a header record and the record to its text; a miss at either step ends in
    // the same placeholder, so callers get no null from here.
    const StringTable::HeaderRecord* record = StringTable::FindByKey(table, key);
    const char* text = record != nullptr ? table.TextOfRecord(*record) : nullptr;
    return text != nullptr ? text : kStringNotFound;
}

const StringTable& GetStringTable() { return Tables().table; }
