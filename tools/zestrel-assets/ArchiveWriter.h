#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a zip archive whose entries are encrypted with traditional PKWARE
// encryption under one password, the form the game's archive reader takes.
class ArchiveWriter {
public:
    // Entries go in the order added; a folder entry such as "fruit/" first
    // is what the reader expects.
    void AddFolder(const std::string& name);
    void AddFile(const std::string& name, std::vector<std::uint8_t> bytes);

    // Writes to a temporary file beside path and renames it into place.
    // False (and error set) on any failure, leaving an old archive as it was.
    bool Write(const std::string& path, const char* password, std::string& error) const;

private:
    struct Entry {
        std::string name;
        bool folder;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Entry> m_entries;
};
