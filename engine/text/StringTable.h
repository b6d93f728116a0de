#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A localised string table: a header file of keys sorted by byte value, each
// naming a text of the language file. Texts are found by string id (the
// position in the header records) or by key. Returned texts belong to the
// table and stay valid until it is loaded again or emptied.
class StringTable {
public:
    enum class RecordKind { Header, Language };

    struct HeaderRecord {
        std::uint32_t keyOffset = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t textIndex = 0;
    };

    using TableId = std::array<std::uint8_t, 64>;

    // Takes one whole file of the given kind. A file whose version is not 1,
    // or whose id differs from the table's, is refused and the records stay;
    // an empty table adopts the file's id. A file whose sizes do not add up
    // is refused and leaves this kind of records empty.
    bool LoadFromMemory(RecordKind kind, std::span<const std::uint8_t> file);

    // Zeroes the id and drops both kinds of records.
    void Clear();

    // The header record of key (binary search), or null.
    static const HeaderRecord* FindByKey(const StringTable& table, const char* key);

    // The language text of string id or of a header record; null when the
    // id, the text index or the stored text is out of range.
    const char* TextOfId(int id) const;
    const char* TextOfRecord(const HeaderRecord& record) const;

    const TableId& Id() const { return m_id; }
    std::uint32_t HeaderCount() const { return static_cast<std::uint32_t>(m_headerRecords.size()); }
    std::uint32_t LanguageCount() const { return static_cast<std::uint32_t>(m_textRecords.size()); }

private:
    struct TextRecord {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    // The string at offset whose terminator sits at offset + length, or null
    // when it does not lie wholly inside the area.
    static const char* StringInArea(const std::vector<char>& area, std::uint32_t offset, std::uint32_t length);

    TableId m_id{};
    std::vector<HeaderRecord> m_headerRecords;
    std::vector<char> m_keyArea;
    std::vector<TextRecord> m_textRecords;
    std::vector<char> m_textArea;
};
