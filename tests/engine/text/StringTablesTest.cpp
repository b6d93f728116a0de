/*
 * Checks how translated texts are loaded and looked up, using files held in memory. Each test
 * fills m_files with a header file, which lists the keys, and with language files, which hold the
 * texts; Load then hands the loader a callback that serves them by path and notes each request.
 * The tables under test are global state behind free functions, so they are unloaded before and
 * after each test, and lookups speak for the latest load.
 */
#include "engine/text/StringTables.h"

#include "engine/text/StringTableWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kHeaderPath = "stringtables/translations_header.str";

std::string LanguagePath(const std::string& language) { return "stringtables/translations_" + language + ".str"; }

// Files by name, standing in for the mounted file systems.
class StringTablesTest : public testing::Test {
public:
    void SetUp() override { UnloadStringTables(); }
    void TearDown() override { UnloadStringTables(); }

    void AddHeader(const std::string& id = "translations")
    {
        // The number beside a key is the position of its text in the language file, not the id
        // used for lookup. Sorting puts FRUIT_APPLE first, so LookupString(0) goes through its 1
        // to the second text, apple, and LookupString(1) goes through 0 to play.
        std::vector<StringTableKey> keys = {{"MENU_PLAY", 0}, {"FRUIT_APPLE", 1}};
        SortStringTableKeys(keys);
        m_files[kHeaderPath] = WriteStringTableHeaderFile(id, keys);
    }

    // Texts "<language> apple" and "<language> play".
    void AddLanguage(const std::string& language, const std::string& id = "translations")
    {
        // The order must match the numbers in AddHeader: play at 0, apple at 1. An id that differs
        // from the header's makes the loader refuse the file.
        m_files[LanguagePath(language)] = WriteStringTableLanguageFile(id, {language + " play", language + " apple"});
    }

    void Load(int language)
    {
        // Cleared so that the list holds the requests of this load alone, in the order they were
        // made.
        m_requested.clear();
        LoadStringTables(language, [this](const char* path) -> std::optional<Bytes> {
            m_requested.push_back(path);
            const auto found = m_files.find(path);
            // An empty optional tells the loader that the file does not exist, which is what sends
            // it on to the fallback language.
            if (found == m_files.end())
                return std::nullopt;
            return found->second;
        });
    }

    std::map<std::string, Bytes> m_files;
    std::vector<std::string> m_requested;
};

TEST_F(StringTablesTest, NamesEveryLanguageNumber)
{
    const char* names[] = {"english_us", "english_uk", "french",    "spanish", "german", "italian",  "dutch",
                           "swedish",    "danish",     "norwegian", "finnish", "korean", "japanese", "chinese"};
    for (int i = 0; i < 14; ++i)
        EXPECT_STREQ(LanguageName(i), names[i]);
    // One past the last name, a large number and a negative one: numbers outside 0 to 13 get the
    // name of language 0.
    for (int other : {14, 255, -1})
        EXPECT_STREQ(LanguageName(other), "english_us") << other;
}

TEST_F(StringTablesTest, LoadsTheLanguageOrFallsBackToAmericanEnglish)
{
    struct Row {
        const char* label;
        int language;
        std::function<void(StringTablesTest&)> prepare;
        std::string play;  // LookupString(id of MENU_PLAY)
        std::string apple;  // LookupStringByKey("FRUIT_APPLE")
        std::vector<std::string> requested;
    };
    const Row rows[] = {
        {"the current language",
         2,
         [](StringTablesTest& t) {
             t.AddHeader();
             t.AddLanguage("french");
             t.AddLanguage("english_us");
         },
         "french play",
         "french apple",
         {kHeaderPath, LanguagePath("french")}},
        {"an unknown language number",
         14,
         [](StringTablesTest& t) {
             // Number 14 is already turned into english_us when the path is made, so that file is
             // requested once and no fallback follows.
             t.AddHeader();
             t.AddLanguage("english_us");
         },
         "english_us play",
         "english_us apple",
         {kHeaderPath, LanguagePath("english_us")}},
        {"a missing language file",
         4,
         [](StringTablesTest& t) {
             t.AddHeader();
             t.AddLanguage("english_us");
         },
         "english_us play",
         "english_us apple",
         {kHeaderPath, LanguagePath("german"), LanguagePath("english_us")}},
        {"a foreign language file",
         4,
         [](StringTablesTest& t) {
             // The german file exists but carries the id "other" while the header says
             // "translations", so it is requested, refused and followed by english_us.
             t.AddHeader();
             t.AddLanguage("german", "other");
             t.AddLanguage("english_us");
         },
         "english_us play",
         "english_us apple",
         {kHeaderPath, LanguagePath("german"), LanguagePath("english_us")}},
        {"foreign language files only",
         4,
         [](StringTablesTest& t) {
             // The fallback is refused as well. The load still counts as done, but there are no
             // texts, so even known keys give the not-found text.
             t.AddHeader();
             t.AddLanguage("german", "other");
             t.AddLanguage("english_us", "other");
         },
         "STRING NOT FOUND",
         "STRING NOT FOUND",
         {kHeaderPath, LanguagePath("german"), LanguagePath("english_us")}},
        {"a missing header file",
         2,
         [](StringTablesTest& t) {
             // The french file has a foreign id, yet english_us is not requested: with no header
             // read, nothing refuses it. There are no keys either, so lookups by id and by key
             // both fail.
             t.AddLanguage("french", "other");
             t.AddLanguage("english_us");
         },
         "STRING NOT FOUND",
         "STRING NOT FOUND",
         {kHeaderPath, LanguagePath("french")}},
    };
    for (const Row& row : rows) {
        m_files.clear();
        // Without this a row could pass on texts left over from the row before.
        UnloadStringTables();
        row.prepare(*this);
        Load(row.language);
        // Expected even in the rows that end without a single text: it tells that a load has run,
        // not that lookups will succeed.
        EXPECT_TRUE(AreStringTablesLoaded()) << row.label;
        EXPECT_EQ(m_requested, row.requested) << row.label;
        EXPECT_STREQ(LookupString(1), row.play.c_str()) << row.label;  // MENU_PLAY sorts second
        EXPECT_STREQ(LookupStringByKey("FRUIT_APPLE"), row.apple.c_str()) << row.label;
        EXPECT_STREQ(LookupString(2), "STRING NOT FOUND") << row.label;  // id equal to the count
        EXPECT_STREQ(LookupStringByKey("NO_SUCH_KEY"), "STRING NOT FOUND") << row.label;
    }
}

TEST_F(StringTablesTest, ReloadStartsAfreshAndUnloadEmpties)
{
    // SetUp has just unloaded the tables, so this is a lookup before any load.
    EXPECT_STREQ(LookupString(0), "STRING NOT FOUND");
    AddHeader();
    AddLanguage("french");
    AddLanguage("english_us");
    Load(2);
    EXPECT_STREQ(LookupString(0), "french apple");

    // A new pack whose files carry another id: the old id must not refuse them.
    m_files.clear();
    AddHeader("translations v2");
    AddLanguage("english_us", "translations v2");
    Load(0);
    EXPECT_STREQ(LookupString(0), "english_us apple");

    // Unloading must bring back the default id and a count of zero. Lookups then return the
    // not-found text, never a null pointer, and a null key is answered like an unknown one.
    UnloadStringTables();
    EXPECT_FALSE(AreStringTablesLoaded());
    EXPECT_EQ(GetStringTable().Id(), StringTable::TableId{});
    EXPECT_EQ(GetStringTable().HeaderCount(), 0u);
    EXPECT_STREQ(LookupString(0), "STRING NOT FOUND");
    EXPECT_STREQ(LookupStringByKey("FRUIT_APPLE"), "STRING NOT FOUND");
    EXPECT_STREQ(LookupStringByKey(nullptr), "STRING NOT FOUND");
}

}  // namespace
