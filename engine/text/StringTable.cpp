/*
 * Parses string-table files into records plus a copy of their string area, then resolves ids and
 * keys to texts. A lookup goes from a header record through its text index to a text record and on
 * to the text area, so both kinds of file must be loaded before a text comes back. Loading checks
 * counts and sizes, while offsets and text indexes are checked at each lookup.
 */
#include "engine/text/StringTable.h"

#include "engine/text/StringTableFormat.h"

#include <algorithm>
#include <cstring>

using namespace StringTableFormat;

bool StringTable::LoadFromMemory(RecordKind kind, std::span<const std::uint8_t> file)
{
    if (file.size() < kFileHeaderSize || ReadU32(file.data()) != kVersion)
        return false;

    TableId fileId;
    std::copy_n(file.data() + 4, kIdSize, fileId.begin());
    // An all-zero id marks a table still open to any file. Once one kind of file has set it, the
    // other must match, which keeps keys from pairing with another table's texts.
    const bool adoptsId = std::all_of(m_id.begin(), m_id.end(), [](std::uint8_t byte) { return byte == 0; });
    if (!adoptsId && fileId != m_id)
        return false;
    if (adoptsId)
        m_id = fileId;

    const bool isHeader = kind == RecordKind::Header;
    // Only the kind being loaded is dropped, so the language file can be swapped while the keys
    // stay.
    if (isHeader) {
        m_headerRecords = {};
        m_keyArea = {};
    } else {
        m_textRecords = {};
        m_textArea = {};
    }

    // Sizes come from the file, so check them all before trusting any.
    const std::uint32_t dataSize = ReadU32(file.data() + kDataSizeOffset);
    // The subtraction cannot wrap, since the first test made sure of 72 bytes; the 4 covers the
    // record count.
    if (dataSize < 4 || file.size() - kFileHeaderSize < dataSize)
        return false;
    const std::uint8_t* data = file.data() + kFileHeaderSize;
    const std::uint32_t count = ReadU32(data);
    const std::size_t recordSize = isHeader ? kHeaderRecordSize : kLanguageRecordSize;
    // Computed in 64 bits because a large count would wrap in 32; the limit also bounds the resize
    // below.
    const std::uint64_t recordBytes = std::uint64_t{count} * recordSize;
    if (recordBytes > dataSize - 4u)
        return false;

    const std::uint8_t* records = data + 4;
    // The string area is what the records leave: a data size of 100 with 2 header records gives
    // 100 - 4 - 80 = 16 bytes.
    const auto* areaStart = reinterpret_cast<const char*>(records + recordBytes);
    const auto* areaEnd = reinterpret_cast<const char*>(data + dataSize);
    if (isHeader) {
        m_headerRecords.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* record = records + std::size_t{i} * recordSize;
            m_headerRecords[i] = {ReadU32(record + kKeyOffsetField), ReadU32(record + kKeyLengthField),
                                  ReadU32(record + kTextIndexField)};
        }
        m_keyArea.assign(areaStart, areaEnd);
    } else {
        m_textRecords.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* record = records + std::size_t{i} * recordSize;
            m_textRecords[i] = {ReadU32(record + kTextOffsetField), ReadU32(record + kTextLengthField)};
        }
        m_textArea.assign(areaStart, areaEnd);
    }
    return true;
}

void StringTable::Clear()
{
    m_id = {};
    m_headerRecords = {};
    m_keyArea = {};
    m_textRecords = {};
    m_textArea = {};
}

const char* StringTable::StringInArea(const std::vector<char>& area, std::uint32_t offset, std::uint32_t length)
{
    // The 64-bit sum keeps large file values from wrapping back into range. In a 6-byte area,
    // offset 0 with length 5 can pass, but length 6 cannot.
    const std::uint64_t terminator = std::uint64_t{offset} + length;
    if (terminator >= area.size() || area[terminator] != 0)
        return nullptr;
    return area.data() + offset;
}

const StringTable::HeaderRecord* StringTable::FindByKey(const StringTable& table, const char* key)
{
    if (key == nullptr)
        return nullptr;
    const std::size_t keyLength = std::strlen(key);
    std::size_t low = 0;
    std::size_t high = table.m_headerRecords.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const HeaderRecord& record = table.m_headerRecords[middle];
        const char* recordKey = StringInArea(table.m_keyArea, record.keyOffset, record.keyLength);
        // A damaged key leaves no order to search by.
        if (recordKey == nullptr)
            return nullptr;
        // The terminator takes part, so a prefix sorts before the longer key.
        const std::size_t compared = std::min<std::size_t>(keyLength, record.keyLength) + 1;
        // Searching for "ab" against "abc" compares 3 bytes, and the zero against 'c' sends the
        // search to the lower half.
        const int order = std::memcmp(key, recordKey, compared);
        if (order == 0)
            return &record;
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

const char* StringTable::TextOfId(int id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_headerRecords.size())
        return nullptr;
    return TextOfRecord(m_headerRecords[static_cast<std::size_t>(id)]);
}

const char* StringTable::TextOfRecord(const HeaderRecord& record) const
{
    // The index comes from the header file, and the language file may hold fewer records or not be
    // loaded yet.
    if (record.textIndex >= m_textRecords.size())
        return nullptr;
    const TextRecord& text = m_textRecords[record.textIndex];
    return StringInArea(m_textArea, text.offset, text.length);
}
