// The string tables: the input is a header file and a language file, the
// first four bytes (little-endian) giving the header file's length. Both are
// stored where the game looks, loaded as the game loads them, and every text
// looked up by id and a few by key.
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t declared = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24;
    const std::size_t headerLength = std::min(declared, size - 4);
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile("stringtables/translations_header.str", {data + 4, headerLength});
    Fuzz::WriteScratchFile("stringtables/translations_english_us.str",
                           {data + 4 + headerLength, size - 4 - headerLength});
    LoadStringTables(0, &ReadStringTableFile);
    const StringTable& table = GetStringTable();
    Fuzz::Use(table.Id());
    const int ids = static_cast<int>(std::max(table.HeaderCount(), table.LanguageCount()));
    for (int id = -1; id <= ids; ++id)
        Fuzz::Use(LookupString(id));
    for (const char* key : {"", "S0000", "S0001", "LANGUAGE", "\xff"})
        Fuzz::Use(LookupStringByKey(key));
    UnloadStringTables();
    return 0;
}
