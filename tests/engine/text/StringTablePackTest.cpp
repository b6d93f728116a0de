// The string tables the data pack ships, read back through the game's own
// archive and string-table readers.
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"

#include "tests/support/MountedPack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every id the screens, dialogs and HUD look up by number.
constexpr int kUsedIds[] = {1,   120, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 142, 143,
                            144, 145, 146, 147, 148, 149, 151, 152, 153, 154, 157, 158, 161, 164, 167, 168, 169, 183,
                            187, 188, 189, 193, 194, 201, 202, 715, 821, 931, 932, 933, 934, 935, 936, 937};

// These are the language indices that LoadStringTables takes. The pack has texts for the first
// two, while German stands for a language without a table.
constexpr int kEnglish = 0;
constexpr int kFrench = 2;
constexpr int kGerman = 4;

// Texts are used as number formats, where anything but %d, %i and %% would
// read an argument that is not there.
bool HasOnlyNumberPlaceholders(const char* text)
{
    // Stepping by 2 skips the character after the percent sign, so the second half of %% is not
    // taken for a new placeholder. A lone % at the end of the text returns false on its
    // terminator, before the step could run past it.
    for (const char* c = std::strchr(text, '%'); c != nullptr; c = std::strchr(c + 2, '%')) {
        if (c[1] != 'd' && c[1] != 'i' && c[1] != '%')
            return false;
    }
    return true;
}

class PackStrings : public testing::Test {
public:
    // A fatal failure in SetUp keeps the test body from running without a pack.
    void SetUp() override { ASSERT_TRUE(m_pack.opened); }
    // The loaded tables are shared by the whole program, so each test drops them for the next one.
    void TearDown() override { UnloadStringTables(); }

    MountedPack m_pack;
};

TEST_F(PackStrings, EveryUsedIdHasATextInEnglishAndFrenchThatTheTextFontCanShow)
{
    Brimsel::BitmapFont font;
    ASSERT_TRUE(font.Load("fonts/font_zestrel.fnt"));
    for (int language : {kEnglish, kFrench}) {
        SCOPED_TRACE(LanguageName(language));
        LoadStringTables(language, ReadStringTableFile);
        // Ids are positions among the header records, so the highest used id, 937, needs at least
        // 938 of them.
        ASSERT_GT(GetStringTable().HeaderCount(), 937u);
        ASSERT_EQ(GetStringTable().LanguageCount(), GetStringTable().HeaderCount());
        for (int id : kUsedIds) {
            const char* text = LookupString(id);
            // A gap between ids gives an empty text and an id past the end gives kStringNotFound,
            // so both have to be ruled out.
            EXPECT_STRNE(text, "") << id;
            EXPECT_STRNE(text, kStringNotFound) << id;
            EXPECT_TRUE(HasOnlyNumberPlaceholders(text)) << id << ": " << text;
            for (Utf8Iterator it(text); it.GetCodePoint() != 0; it.Advance()) {
                // A line feed does not have to have a glyph in the font.
                if (it.GetCodePoint() != '\n') {
                    EXPECT_NE(font.FindGlyph(it.GetCodePoint()), nullptr)
                        << id << ": U+" << std::hex << it.GetCodePoint();
                }
            }
        }
        // The placeholder check also accepts a text with no placeholder at all, so the number in
        // text 158 is asked for separately.
        EXPECT_NE(std::strstr(LookupString(158), "%d"), nullptr);
    }
}

TEST_F(PackStrings, FrenchIsTranslatedAndKeepsTheEnglishWhereItHasNoText)
{
    LoadStringTables(kEnglish, ReadStringTableFile);
    // Kept as copies, so the comparisons do not depend on pointers into a table that the next load
    // replaces.
    const std::string englishOk = LookupString(821);
    const std::string englishFullScreen = LookupString(931);
    const std::string englishNetwork = LookupString(147);

    LoadStringTables(kFrench, ReadStringTableFile);
    // The literal is split because a hex escape takes in all hex digits that follow, and the c of
    // "cran" would become part of \xA9.
    EXPECT_STREQ(LookupString(931),
                 "Plein \xC3\xA9"
                 "cran");
    EXPECT_NE(englishFullScreen, LookupString(931));
    EXPECT_EQ(englishOk, LookupString(821));
    EXPECT_EQ(englishNetwork, LookupString(147));  // a name, given once for every language
    // The key form with a leading # leads to the same text as the number 931.
    EXPECT_STREQ(LookupStringByKey("#S0931"), LookupString(931));
}

TEST_F(PackStrings, ALanguageWithoutATableGetsAmericanEnglish)
{
    LoadStringTables(kEnglish, ReadStringTableFile);
    const std::string english = LookupString(931);
    // An index with no table and the out-of-the-way values 14 and -1 must all end in the English
    // text instead of leaving the lookups empty.
    for (int language : {kGerman, 14, -1}) {
        SCOPED_TRACE(language);
        LoadStringTables(language, ReadStringTableFile);
        EXPECT_EQ(english, LookupString(931));
    }
}

TEST_F(PackStrings, IdsBetweenTheUsedOnesAreEmptyAndPastTheLastAreNotFound)
{
    LoadStringTables(kEnglish, ReadStringTableFile);
    // Id 150 is a gap between the used ids 149 and 151. The record count itself is the first id
    // past the end, because ids start at 0.
    EXPECT_STREQ(LookupString(0), "");
    EXPECT_STREQ(LookupString(150), "");
    EXPECT_STREQ(LookupString(static_cast<int>(GetStringTable().HeaderCount())), kStringNotFound);
}

}  // namespace
