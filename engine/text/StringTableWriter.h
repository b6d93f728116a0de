#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes string-table files in the layout StringTable reads. Records are
// written in the order given; key lookups need the keys in ascending byte
// order, which SortStringTableKeys provides (a key's string id is then its
// position).

struct StringTableKey {
    std::string key;
    std::uint32_t textIndex = 0;
};

// Sorts keys by unsigned byte value, the order the key search expects.
void SortStringTableKeys(std::vector<StringTableKey>& keys);

// Both return an empty buffer when the table id is longer than 64 bytes.
std::vector<std::uint8_t> WriteStringTableHeaderFile(std::string_view tableId, const std::vector<StringTableKey>& keys);
std::vector<std::uint8_t> WriteStringTableLanguageFile(std::string_view tableId, const std::vector<std::string>& texts);
