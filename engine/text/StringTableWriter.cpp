/*
 * Builds the two binary files of a string table in memory: a header file of keys with text
 * indexes, and a language file of texts. Both writers go through a FileBuilder, which allocates
 * header, count and records at their final size and collects the strings in a separate area.
 * Finish joins the two and must be the last call on a builder.
 */
#include "engine/text/StringTableWriter.h"

#include "engine/text/StringTableFormat.h"

#include <algorithm>
#include <cstring>

using namespace StringTableFormat;

namespace {

// The 72-byte header, the count and zeroed records up front; each string is
// appended to the area as its record is filled in.
struct FileBuilder {
    std::vector<std::uint8_t> bytes;
    std::size_t recordsStart = 0;
    std::size_t recordSize = 0;
    std::vector<std::uint8_t> area;

    // The vector starts out zeroed, so a short table id is padded with zeros. The id must already
    // be known to fit, because the copy has no bound of its own.
    FileBuilder(std::string_view tableId, std::size_t count, std::size_t size)
        : bytes(kFileHeaderSize + 4 + count * size), recordsStart(kFileHeaderSize + 4), recordSize(size)
    {
        WriteU32(bytes.data(), kVersion);
        std::memcpy(bytes.data() + 4, tableId.data(), tableId.size());
        WriteU32(bytes.data() + kFileHeaderSize, static_cast<std::uint32_t>(count));
    }

    std::uint8_t* Record(std::size_t index) { return bytes.data() + recordsStart + index * recordSize; }

    void AddString(std::size_t index, std::size_t offsetField, std::size_t lengthField, const std::string& text)
    {
        // Offsets count from the start of the string area, so the size is read before the text
        // goes in. After "ab" and "c" the records hold offsets 0 and 3 and lengths 2 and 1: the
        // terminator takes space but is not part of the length.
        WriteU32(Record(index) + offsetField, static_cast<std::uint32_t>(area.size()));
        WriteU32(Record(index) + lengthField, static_cast<std::uint32_t>(text.size()));
        area.insert(area.end(), text.begin(), text.end());
        area.push_back(0);
    }

    std::vector<std::uint8_t> Finish()
    {
        bytes.insert(bytes.end(), area.begin(), area.end());
        // Computed after the append, so it covers the count, the records and the strings, but not
        // the header.
        WriteU32(bytes.data() + kDataSizeOffset, static_cast<std::uint32_t>(bytes.size() - kFileHeaderSize));
        // A member is not moved implicitly on return; without the move the whole file would be
        // copied.
        return std::move(bytes);
    }
};

}  // namespace

void SortStringTableKeys(std::vector<StringTableKey>& keys)
{
    // std::string compares char_traits<char>, which orders as unsigned bytes.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const StringTableKey& a, const StringTableKey& b) { return a.key < b.key; });
}

std::vector<std::uint8_t> WriteStringTableHeaderFile(std::string_view tableId, const std::vector<StringTableKey>& keys)
{
    if (tableId.size() > kIdSize)
        return {};
    FileBuilder builder(tableId, keys.size(), kHeaderRecordSize);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        builder.AddString(i, kKeyOffsetField, kKeyLengthField, keys[i].key);
        WriteU32(builder.Record(i) + kTextIndexField, keys[i].textIndex);
    }
    return builder.Finish();
}

std::vector<std::uint8_t> WriteStringTableLanguageFile(std::string_view tableId, const std::vector<std::string>& texts)
{
    if (tableId.size() > kIdSize)
        return {};
    FileBuilder builder(tableId, texts.size(), kLanguageRecordSize);
    for (std::size_t i = 0; i < texts.size(); ++i)
        builder.AddString(i, kTextOffsetField, kTextLengthField, texts[i]);
    return builder.Finish();
}
