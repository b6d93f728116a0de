/*
 * Checks the reader of string-table files by writing small files in memory, sometimes damaging
 * them, and loading them. A header file maps sorted keys to text indices and a language file holds
 * the texts, so a lookup goes from a key or id to a header record and from there to a text. The
 * two kinds are loaded separately but must carry the same table id. A lookup that fails gives
 * null, even when the file itself was accepted.
 */
#include "engine/text/StringTable.h"

#include "engine/text/StringTableFormat.h"
#include "engine/text/StringTableWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = StringTable::RecordKind;
using namespace StringTableFormat;

constexpr const char* kId = "translations";

// Two keys "A" and "B" with texts 0 "alpha" and 1 "beta".
Bytes SmallHeader() { return WriteStringTableHeaderFile(kId, {{"A", 0}, {"B", 1}}); }

// The position in this list is the text index that the header's keys refer to.
Bytes SmallLanguage() { return WriteStringTableLanguageFile(kId, {"alpha", "beta"}); }

// The records follow the file header and a 4-byte record count, for both kinds of file.
std::size_t HeaderRecordAt(std::size_t index) { return kFileHeaderSize + 4 + index * kHeaderRecordSize; }

std::size_t LanguageRecordAt(std::size_t index) { return kFileHeaderSize + 4 + index * kLanguageRecordSize; }

// Overwrites 4 bytes in place and leaves the file's size alone, so one field can be damaged at a
// time.
void Put(Bytes& bytes, std::size_t offset, std::uint32_t value) { WriteU32(bytes.data() + offset, value); }

std::string TextOr(const char* text, const char* missing = "<none>") { return text != nullptr ? text : missing; }

std::string TextOfKey(const StringTable& table, const char* key)
{
    const StringTable::HeaderRecord* record = StringTable::FindByKey(table, key);
    return record != nullptr ? TextOr(table.TextOfRecord(*record)) : "<no key>";
}

TEST(StringTable, FindsTextsByIdAndByKey)
{
    // Texts are stored in another order than the keys, as a translator's file may be.
    std::vector<StringTableKey> keys = {
        {"MENU_PLAY", 2}, {"ACH_FIRST_TITLE", 0}, {"FRUIT_APPLE", 1}, {"\xC3\xA9T\xC3\xA9", 3}, {"MENU_QUIT", 7}};
    // An id is the position of a key after sorting, not its text index. The order becomes
    // ACH_FIRST_TITLE, FRUIT_APPLE, MENU_PLAY, MENU_QUIT and the accented key, so id 4 leads to
    // text 3, and id 3 leads to text 7, which a file of four texts does not have.
    SortStringTableKeys(keys);
    StringTable table;
    ASSERT_TRUE(table.LoadFromMemory(Kind::Header, WriteStringTableHeaderFile(kId, keys)));
    ASSERT_TRUE(table.LoadFromMemory(
        Kind::Language, WriteStringTableLanguageFile(kId, {"First!", "Apple", "Play", "\xC3\xA9t\xC3\xA9"})));
    EXPECT_EQ(table.HeaderCount(), 5u);
    EXPECT_EQ(table.LanguageCount(), 4u);

    // Sorted by unsigned bytes: the accented key comes last.
    EXPECT_EQ(TextOr(table.TextOfId(0)), "First!");
    EXPECT_EQ(TextOr(table.TextOfId(1)), "Apple");
    EXPECT_EQ(TextOr(table.TextOfId(2)), "Play");
    EXPECT_EQ(TextOr(table.TextOfId(3)), "<none>");  // MENU_QUIT names a text the language lacks
    EXPECT_EQ(TextOr(table.TextOfId(4)), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(TextOr(table.TextOfId(5)), "<none>");
    EXPECT_EQ(TextOr(table.TextOfId(-1)), "<none>");

    struct Case {
        const char* key;
        std::string expected;
    };
    // Matching is by exact bytes: another letter case, a mere prefix, an empty key and one beyond
    // the last entry are all not found.
    const Case cases[] = {{"ACH_FIRST_TITLE", "First!"},
                          {"FRUIT_APPLE", "Apple"},
                          {"MENU_PLAY", "Play"},
                          {"MENU_QUIT", "<none>"},
                          {"\xC3\xA9T\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
                          {"menu_play", "<no key>"},
                          {"MENU", "<no key>"},
                          {"", "<no key>"},
                          {"ZZZ", "<no key>"}};
    for (const Case& c : cases)
        EXPECT_EQ(TextOfKey(table, c.key), c.expected) << c.key;
    // A null key and a table with nothing loaded are both answered with null.
    EXPECT_EQ(StringTable::FindByKey(table, nullptr), nullptr);
    EXPECT_EQ(StringTable::FindByKey(StringTable{}, "MENU_PLAY"), nullptr);
}

TEST(StringTable, PrefixKeysSortFirstAndAreMatchedWhole)
{
    // The keys share their beginnings, so a comparison that stops at the shorter length would
    // confuse AB with ABCD.
    std::vector<StringTableKey> keys = {{"ABCD", 1}, {"AB", 0}, {"ABD", 2}};
    SortStringTableKeys(keys);
    ASSERT_EQ(keys[0].key, "AB");
    StringTable table;
    ASSERT_TRUE(table.LoadFromMemory(Kind::Header, WriteStringTableHeaderFile(kId, keys)));
    ASSERT_TRUE(table.LoadFromMemory(Kind::Language, WriteStringTableLanguageFile(kId, {"short", "long", "other"})));
    EXPECT_EQ(TextOfKey(table, "AB"), "short");
    EXPECT_EQ(TextOfKey(table, "ABCD"), "long");
    EXPECT_EQ(TextOfKey(table, "ABD"), "other");
    // ABC and A are prefixes of stored keys and ABCDE extends one, so neither direction may count
    // as a match.
    EXPECT_EQ(TextOfKey(table, "ABC"), "<no key>");
    EXPECT_EQ(TextOfKey(table, "A"), "<no key>");
    EXPECT_EQ(TextOfKey(table, "ABCDE"), "<no key>");
}

TEST(StringTable, AdoptsTheFirstIdAndRefusesOthers)
{
    StringTable table;
    ASSERT_TRUE(table.LoadFromMemory(Kind::Header, SmallHeader()));
    // Reading the id as a C string works because this one is shorter than its 64-byte field and
    // ends in a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.Id().data())), kId);
    ASSERT_TRUE(table.LoadFromMemory(Kind::Language, SmallLanguage()));

    // A refused id keeps the records already there.
    EXPECT_FALSE(table.LoadFromMemory(Kind::Language, WriteStringTableLanguageFile("other", {"x", "y"})));
    Bytes lastByteDiffers = SmallLanguage();
    // The id follows the 4-byte version, so this is the last of its 64 bytes. It lies far behind
    // the end of the name and must be compared all the same.
    lastByteDiffers[4 + 63] = 1;
    EXPECT_FALSE(table.LoadFromMemory(Kind::Language, lastByteDiffers));
    Bytes version2 = SmallLanguage();
    // The version is the first field of the file, and 2 is refused.
    Put(version2, 0, 2);
    EXPECT_FALSE(table.LoadFromMemory(Kind::Language, version2));
    EXPECT_EQ(TextOr(table.TextOfId(1)), "beta");

    // A full 64-byte id has no terminator and still matches whole.
    const std::string longId(64, 'x');
    StringTable other;
    ASSERT_TRUE(other.LoadFromMemory(Kind::Header, WriteStringTableHeaderFile(longId, {{"A", 0}})));
    EXPECT_TRUE(other.LoadFromMemory(Kind::Language, WriteStringTableLanguageFile(longId, {"a"})));
    // One byte more than the field can hold: the writer returns an empty file instead of cutting
    // the id short.
    EXPECT_TRUE(WriteStringTableHeaderFile(std::string(65, 'x'), {}).empty());

    // Clearing also forgets the id, which is why the table then accepts the file named "other"
    // that it refused before.
    table.Clear();
    EXPECT_EQ(table.Id(), StringTable::TableId{});
    EXPECT_EQ(table.HeaderCount(), 0u);
    EXPECT_EQ(TextOr(table.TextOfId(0)), "<none>");
    EXPECT_TRUE(table.LoadFromMemory(Kind::Language, WriteStringTableLanguageFile("other", {"x"})));
}

TEST(StringTable, DamagedFilesAreRefusedOrTheirTextsNotFound)
{
    // Each row damages one of the two files and states whether that file still loads, then what
    // ids 0 and 1 and key B give afterwards.
    struct Row {
        const char* label;
        Kind damaged;
        std::function<void(Bytes&)> damage;
        bool loads;
        const char* id0;
        const char* id1;
        const char* keyB;
    };
    // The texts start right behind the two language records.
    const std::size_t langAreaStart = LanguageRecordAt(2);
    // Wrong sizes and counts make the whole file fail, while a bad offset, length or index inside
    // a record costs just the lookups that use it. With a header count of 0 the file loads but no
    // id has a record, so even intact texts cannot be reached.
    const Row rows[] = {
        {"shorter than its header", Kind::Language, [](Bytes& b) { b.resize(kFileHeaderSize - 1); }, false, "<none>",
         "<none>", "<none>"},
        {"data size 0", Kind::Language, [](Bytes& b) { Put(b, kDataSizeOffset, 0); }, false, "<none>", "<none>",
         "<none>"},
        {"data size 3", Kind::Header, [](Bytes& b) { Put(b, kDataSizeOffset, 3); }, false, "<none>", "<none>",
         "<no key>"},
        {"data size beyond the file", Kind::Language,
         [](Bytes& b) { Put(b, kDataSizeOffset, static_cast<std::uint32_t>(b.size())); }, false, "<none>", "<none>",
         "<none>"},
        {"data size near 4 GiB", Kind::Header, [](Bytes& b) { Put(b, kDataSizeOffset, 0xFFFFFFFF); }, false, "<none>",
         "<none>", "<no key>"},
        {"count one past the data", Kind::Language, [](Bytes& b) { Put(b, kFileHeaderSize, 3); }, false, "<none>",
         "<none>", "<none>"},
        {"count whose records overflow 32 bits", Kind::Header, [](Bytes& b) { Put(b, kFileHeaderSize, 0x06666667); },
         false, "<none>", "<none>", "<no key>"},
        {"header count that leaves no key area", Kind::Header, [](Bytes& b) { Put(b, kFileHeaderSize, 0); }, true,
         "<none>", "<none>", "<no key>"},
        {"text offset past the area", Kind::Language, [](Bytes& b) { Put(b, LanguageRecordAt(1), 100); }, true, "alpha",
         "<none>", "<none>"},
        {"text offset plus length wraps", Kind::Language,
         [](Bytes& b) {
             // In 32 bits 0xFFFFFFFF + 2 wraps round to 1, which would look as if it lay inside
             // the 11-byte text area. The bounds check must not rely on that sum.
             Put(b, LanguageRecordAt(1), 0xFFFFFFFF);
             Put(b, LanguageRecordAt(1) + 8, 2);
         },
         true, "alpha", "<none>", "<none>"},
        {"text length past the area", Kind::Language, [](Bytes& b) { Put(b, LanguageRecordAt(0) + 8, 50); }, true,
         "<none>", "beta", "beta"},
        {"text lacks its terminator", Kind::Language, [](Bytes& b) { b.back() = 'x'; }, true, "alpha", "<none>",
         "<none>"},
        {"text length short of the terminator", Kind::Language, [](Bytes& b) { Put(b, LanguageRecordAt(0) + 8, 3); },
         true, "<none>", "beta", "beta"},
        {"text index past the language records", Kind::Header,
         [](Bytes& b) { Put(b, HeaderRecordAt(1) + kTextIndexField, 2); }, true, "alpha", "<none>", "<none>"},
        {"key offset past the area", Kind::Header, [](Bytes& b) { Put(b, HeaderRecordAt(1), 0x7FFFFFFF); }, true,
         "alpha", "beta", "<no key>"},
        {"key lacks its terminator", Kind::Header, [](Bytes& b) { b.back() = 'x'; }, true, "alpha", "beta", "<no key>"},
        {"bytes after the data are ignored", Kind::Language, [](Bytes& b) { b.push_back('z'); }, true, "alpha", "beta",
         "beta"},
    };
    // "alpha" and "beta" with their terminators take 6 + 5 = 11 bytes. The rows that change the
    // last byte rely on it being the terminator of "beta".
    ASSERT_EQ(langAreaStart + 11, SmallLanguage().size());  // "alpha\0beta\0"

    for (const Row& row : rows) {
        Bytes header = SmallHeader();
        Bytes language = SmallLanguage();
        // Just one of the two files is changed, so the other serves as a control.
        row.damage(row.damaged == Kind::Header ? header : language);
        StringTable table;
        const bool headerLoaded = table.LoadFromMemory(Kind::Header, header);
        const bool languageLoaded = table.LoadFromMemory(Kind::Language, language);
        EXPECT_EQ(row.damaged == Kind::Header ? headerLoaded : languageLoaded, row.loads) << row.label;
        // The undamaged file must load whether or not the other one was refused.
        EXPECT_TRUE(row.damaged == Kind::Header ? languageLoaded : headerLoaded) << row.label;
        EXPECT_EQ(TextOr(table.TextOfId(0)), row.id0) << row.label;
        EXPECT_EQ(TextOr(table.TextOfId(1)), row.id1) << row.label;
        // With a refused header the key is gone, but with a refused language file it is still
        // found and merely has no text.
        EXPECT_EQ(TextOfKey(table, "B"), row.keyB) << row.label;
    }
}

TEST(StringTable, FileRefusedForItsSizesLeavesItsKindEmpty)
{
    StringTable table;
    ASSERT_TRUE(table.LoadFromMemory(Kind::Header, SmallHeader()));
    ASSERT_TRUE(table.LoadFromMemory(Kind::Language, SmallLanguage()));
    Bytes truncated = SmallLanguage();
    // One byte is missing, so the data size stored in the file reaches past its end.
    truncated.pop_back();
    EXPECT_FALSE(table.LoadFromMemory(Kind::Language, truncated));
    // A file with a wrong id leaves the earlier records in place, but a wrong size empties the
    // kind being loaded. The header records stay, so ids still lead to a record but no longer to a
    // text.
    EXPECT_EQ(table.LanguageCount(), 0u);
    EXPECT_EQ(table.HeaderCount(), 2u);
    EXPECT_EQ(TextOr(table.TextOfId(0)), "<none>");
}

}  // namespace
