// The progress data the pack ships, read back through the game's readers.
#include "engine/core/NameHash.h"
#include "engine/files/XmlFile.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/awards/BonusAwardManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/MountedPack.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Checks that the achievement list and the bonus awards in the mounted pack fit the string tables,
// textures and statistic names they point to. The fixture turns XML scrambling on, mounts the pack
// and unloads the string tables afterwards. The tests load a language first and the data second,
// because titles and award texts are resolved from the tables in use at load time. One test walks
// the achievement XML directly, the others go through the managers, and the last follows a bonus
// award through to the unlock state in a save record.
constexpr int kEnglish = 0;
constexpr int kFrench = 2;

// Statistics the game counts, by the names the achievement list may use.
bool IsCountedStatistic(const std::string& name)
{
    static const std::set<std::string> fixed = {"games",
                                                "sessions",
                                                "totalscore",
                                                "crits_total",
                                                "facts",
                                                "retries_in_a_row",
                                                "games_at_grave_yard_time",
                                                "coming_soon",
                                                "bomb",
                                                "twitterbook_posts",
                                                "strawberry_combo_total",
                                                "unrated_games"};
    static const std::set<std::string> fruit = {"apple", "apple_red", "orange",     "pineapple",   "watermelon",
                                                "kiwi",  "mango",     "strawberry", "pear",        "banana",
                                                "lime",  "lemon",     "coconut",    "passionfruit"};
    if (fixed.count(name))
        return true;
    // The match is exact and case-sensitive: "ZEN_combos" and "ZEN_days" pass, "zen_combos" does
    // not.
    for (const char* mode : {"CLASSIC", "CASINO", "ARCADE", "ZEN"}) {
        if (name == std::string(mode) + "_combos" || name == std::string(mode) + "_days")
            return true;
    }
    // A fruit counts only with a suffix, so "kiwi_total" and "apple_red_facts" pass while plain
    // "kiwi" fails.
    for (const std::string& f : fruit) {
        if (name == f + "_total" || name == f + "_facts")
            return true;
    }
    return false;
}

// A missing key yields the kStringNotFound text rather than null, so the contents are compared,
// not the pointers.
bool HasText(const char* key) { return std::strcmp(LookupStringByKey(key), kStringNotFound) != 0; }

class ShippedProgressDataTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on to read data from a
    // pack that did not open.
    void SetUp() override { ASSERT_TRUE(pack.opened); }
    void TearDown() override { UnloadStringTables(); }

    // Declared before the pack because members are built in order and destroyed in reverse: the
    // scrambling setting is in place before mounting and lasts until the pack is gone.
    ScopedXmlScrambling scrambling{true};
    MountedPack pack;
};

}  // namespace

TEST_F(ShippedProgressDataTest, AchievementsHaveTitlesDescriptionsAndCountedStatistics)
{
    TiXmlDocument document;
    ASSERT_TRUE(LoadFile(document, "xml/achievementList.xml"));
    const TiXmlElement* root = document.FirstChildElement("achievementManagerFile");
    ASSERT_NE(root, nullptr);
    int listed = 0;
    std::set<std::string> ids;
    for (int language : {kEnglish, kFrench}) {
        LoadStringTables(language, ReadStringTableFile);
        for (const TiXmlElement* a = root->FirstChildElement("achievement"); a;
             a = a->NextSiblingElement("achievement")) {
            // Attribute() gives null when the attribute is missing, and a std::string must not be
            // built from null, so a missing value becomes an empty string.
            const std::string id = a->Attribute("id") ? a->Attribute("id") : "";
            const std::string name = a->Attribute("name") ? a->Attribute("name") : "";
            SCOPED_TRACE(id);
            EXPECT_TRUE(HasText(name.c_str())) << name;
            // The set outlives both language passes over the same document. Inserting in the
            // French pass too would report every id as a duplicate.
            if (language == kEnglish) {
                EXPECT_TRUE(ids.insert(id).second) << "given twice";
            }
            const bool isListed = !id.empty() && id[0] >= '0' && id[0] <= '9';
            if (isListed) {
                ++listed;
                // "ACHIEVEMENT_NN" gives "ACHIEVEMENT_DESC_NN".
                ASSERT_EQ(name.size(), 14u);
                // "ACHIEVEMENT_" is 12 characters long, so "ACHIEVEMENT_26" gives "26" and the key
                // "ACHIEVEMENT_DESC_26". The length check above must come first, as substr throws
                // when the name is shorter than 12.
                EXPECT_TRUE(HasText(("ACHIEVEMENT_DESC_" + name.substr(12, 2)).c_str()));
            }
            const char* type = a->Attribute("type");
            ASSERT_NE(type, nullptr);
            if (std::strcmp(type, "SPECIFIC") == 0) {
                EXPECT_TRUE(IsCountedStatistic(a->Attribute("specific_type"))) << a->Attribute("specific_type");
            }
        }
    }
    // The counter runs over both languages, so this asks for at least 20 numbered achievements in
    // the list.
    EXPECT_GE(listed, 2 * 20);
}

TEST_F(ShippedProgressDataTest, BonusAwardsHaveCombosAndTextsInBothLanguages)
{
    for (int language : {kEnglish, kFrench}) {
        SCOPED_TRACE(language);
        LoadStringTables(language, ReadStringTableFile);
        // A new manager for each language, loaded after its tables, so the texts checked below
        // belong to that language.
        BonusAwardManager manager;
        manager.Load();
        EXPECT_FALSE(manager.GetComboBonuses().empty());
        ASSERT_FALSE(manager.GetTypes().empty());
        // Gathered over all types: one type that names an achievement is enough.
        bool namesAnAchievement = false;
        for (const BonusType& type : manager.GetTypes()) {
            EXPECT_FALSE(type.m_stats.empty());
            namesAnAchievement = namesAnAchievement || type.m_hasAchievement;
            for (const BonusAward& award : type.m_awards) {
                EXPECT_NE(award.m_format, kStringNotFound);
                EXPECT_FALSE(award.m_format.empty());
                EXPECT_GT(award.m_points, 0);
                EXPECT_NE(award.m_texture, nullptr);
            }
        }
        EXPECT_TRUE(namesAnAchievement);
    }
}

TEST_F(ShippedProgressDataTest, EveryShippedAchievementHasAWayToBeEarned)
{
    LoadStringTables(kFrench, ReadStringTableFile);
    AchievementManager& manager = *AchievementManager::GetInstance();
    manager.Load();
    ASSERT_FALSE(manager.GetIds().empty());
    for (std::uint32_t hash : manager.GetIds()) {
        const Achievement* achievement = manager.Find(hash);
        ASSERT_NE(achievement, nullptr);
        SCOPED_TRACE(achievement->m_id);
        // An unknown type name is stored as -1, and such an achievement could not be matched by
        // its type.
        EXPECT_GE(achievement->m_type, 0);
        EXPECT_NE(achievement->m_title, kStringNotFound);
        if (achievement->IsListed()) {
            EXPECT_NE(achievement->m_texture, nullptr);
            ASSERT_NE(achievement->m_description, nullptr);
            EXPECT_STRNE(achievement->m_description, kStringNotFound);
        }
        if (achievement->m_type == static_cast<std::int32_t>(AchievementType::SPECIFIC_ORDER)) {
            ASSERT_NE(achievement->m_sequence, nullptr);
            // A sequence of one group completes on a single fruit and so would ask for no order at
            // all.
            EXPECT_GT(achievement->m_sequence->m_groupCount, 1);
        }
    }

    // The bonus award that names an achievement earns it in ARCADE.
    SaveData save;
    ClearGameGlobals();
    g_globals.saveData = &save;
    g_globals.gameMode = GameModes::ARCADE;
    BonusAwardManager awards;
    awards.Load();
    awards.UnlockAchievements();
    // State 2 means waiting in the unlock queue; it becomes 1 once the entry has left the queue.
    EXPECT_EQ(save.GetUnlockState(HashNameLower("26_bomb_dodger")), 2);
    // The save is local to this test and the manager is shared, so neither the global pointer nor
    // the loaded list may outlive it.
    ClearGameGlobals();
    manager.Clear();
}
