// The data-pack tool's string-table builder, its files read back by the
// game's string-table reader.
#include "tools/zestrel-assets/StringTableBuilder.h"

#include "engine/text/StringTable.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// A failed build is reported but does not stop the test, because the fatal assertions of
// GoogleTest cannot be used in a function that returns a value. Callers check the number of files
// or use at() before relying on the result.
std::vector<StringTableFile> Build(const std::string& source)
{
    std::vector<StringTableFile> files;
    std::string error;
    EXPECT_TRUE(BuildStringTableFiles(source, "strings.txt", files, error)) << error;
    return files;
}

// The table of the header file and the language file at index language.
StringTable Load(const std::vector<StringTableFile>& files, std::size_t language)
{
    // File 0 is the header file, which holds the keys, and the language files with the texts
    // follow it. Both have to be loaded into one table before a key leads to a text.
    StringTable table;
    EXPECT_TRUE(table.LoadFromMemory(StringTable::RecordKind::Header, std::span(files.at(0).bytes)));
    EXPECT_TRUE(table.LoadFromMemory(StringTable::RecordKind::Language, std::span(files.at(language).bytes)));
    return table;
}

TEST(StringTableBuilder, NumberedKeysGetTheirIdsAndGapsAreEmpty)
{
    const std::vector<StringTableFile> files = Build("# comment\r\n"
                                                     "S0003\n"
                                                     "  english_us: Three\\nlines \\\\ here\n"
                                                     "\tfrench:  Trois\n"
                                                     "\n"
                                                     "apple_title\n"
                                                     "  english_us: Apple\n"
                                                     "ACHIEVEMENT_DESC_01\n"
                                                     "  english_us: Upper case\n"
                                                     "S00011\n"
                                                     "  english_us: Not numbered\n"
                                                     "S0001\n"
                                                     "  english_us: One\n");
    // One header file and one file for each of the two languages that appear in the source. The
    // check is fatal because the indexing below needs all three.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].path, "stringtables/translations_header.str");
    EXPECT_EQ(files[1].path, "stringtables/translations_english_us.str");
    EXPECT_EQ(files[2].path, "stringtables/translations_french.str");

    // The header has 7 records: numbers 0 to 3, of which 0 and 2 are filled in as empty texts, and
    // three named keys. S00011 counts as named, since its five digits do not match the four-digit
    // form.
    const StringTable english = Load(files, 1);
    // Named keys in any letter case leave the numbers alone.
    ASSERT_EQ(english.HeaderCount(), 7u);
    EXPECT_STREQ(english.TextOfId(0), "");
    EXPECT_STREQ(english.TextOfId(1), "One");
    EXPECT_STREQ(english.TextOfId(2), "");
    EXPECT_STREQ(english.TextOfId(3), "Three\nlines \\ here");
    const StringTable::HeaderRecord* apple = StringTable::FindByKey(english, "apple_title");
    ASSERT_NE(apple, nullptr);
    EXPECT_STREQ(english.TextOfRecord(*apple), "Apple");
    for (const char* key : {"ACHIEVEMENT_DESC_01", "S00011"})
        EXPECT_NE(StringTable::FindByKey(english, key), nullptr) << key;

    // Text 3 has its own French version. Text 1 has none, so the builder writes the English text
    // into the French file, and the reader needs no fallback of its own.
    const StringTable french = Load(files, 2);
    EXPECT_STREQ(french.TextOfId(3), "Trois");
    EXPECT_STREQ(french.TextOfId(1), "One");
}

TEST(StringTableBuilder, MalformedSourcesAreRefusedWithTheLine)
{
    struct Case {
        const char* source;
        const char* errorPart;
    };
    // Each message must name the line or the reason. English is required because it fills the gaps
    // of other languages. The key !bang is refused because ids are positions among the records,
    // and a key placed before the numbered ones would move them all.
    const Case cases[] = {
        {"  english_us: Orphan\n", "line 1"},
        {"S0001\n  klingon: Qapla'\n", "unknown language"},
        {"S0001\n  english_us One\n", "line 2"},
        {"S0001\n  english_us: One\nS0001\n  english_us: Again\n", "given twice"},
        {"S0001\n  english_us: One\n  english_us: Two\n", "two english_us"},
        {"S0001\n  french: Un\n", "no english_us"},
        {"S0001\n  english_us: Bad \\t escape\n", "backslash"},
        {"S0001 x\n  english_us: One\n", "blanks"},
        {"!bang\n  english_us: Bang\nS0001\n  english_us: One\n", "shifts"},
    };
    for (const Case& c : cases) {
        // The source is printed with a failure, since the cases have no labels.
        SCOPED_TRACE(c.source);
        std::vector<StringTableFile> files;
        std::string error;
        EXPECT_FALSE(BuildStringTableFiles(c.source, "strings.txt", files, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // Nothing is handed out on failure, so a caller cannot write half a set of tables.
        EXPECT_TRUE(files.empty());
    }
}

}  // namespace
