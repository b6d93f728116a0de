#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ArchiveWriter;

// One built table file, named as the game opens it ("stringtables/...").
struct StringTableFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// Turns the text source of the game's strings (the layout is described at
// the top of data/strings/strings.txt) into the "translations" header file
// and one language file per language named in it, english_us first.
// Numbered keys "S0000".."S9999" get the id of their number: they are
// stored as "#S0000".., ahead of every other key, the numbers between them
// are filled with empty texts, and a key that would still sort in among
// them is refused. False (and error set, naming sourceName and the
// line) on a malformed source; files is then left empty.
bool BuildStringTableFiles(std::string_view source, const std::string& sourceName, std::vector<StringTableFile>& files,
                           std::string& error);

// Reads "<data>/strings/strings.txt" and adds the built files to the
// archive as "fruit/stringtables/..."; a data folder without that file
// gets no tables.
bool AddStringTables(ArchiveWriter& archive, const std::string& dataFolder, std::string& error);
