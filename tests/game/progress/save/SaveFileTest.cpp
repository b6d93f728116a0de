/*
 * Takes the save record through files on disk and back and checks what is written, restored and
 * refused. Save writes scrambled XML and turns the previous file into ".bak"; Load reads it, falls
 * back on the backup if the file is damaged, drops a doubtful game in progress while keeping
 * lasting progress, and prunes lapsed day streaks. Tests build XML with WriteSave and inspect
 * Loaded, or save a record and inspect ReadSave. The clock is set by hand, because pruning depends
 * on today's date, and PowerKeeper listens for the events of the powers section.
 */
#include "game/progress/save/SaveData.h"

#include "engine/core/NameHash.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/ScrambleTable.h"
#include "engine/files/XmlFile.h"
#include "game/progress/save/SavePath.h"
#include "game/shared/GameGlobals.h"
#include "platform/system/ManualClock.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = "1.6.1";

std::uint32_t H(const char* name) { return HashNameLower(name); }

// Each test starts without save files, with the save folder reachable
// through the mounted file systems as in the game.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGameGlobals();
        auto* direct = new Brimsel::FileSystem_Direct;
        direct->SetRoot(nullptr, false);
        FileSystemList::Mount(direct, 0, 0);
        ASSERT_FALSE(m_path.empty());
        std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
        // All three go, because a leftover backup would be loaded in the tests that expect
        // defaults.
        for (const char* suffix : {"", ".bak", ".corrupt"})
            std::filesystem::remove(m_path + suffix);
        // Load compares stored day numbers with this day, so the streak tests do not depend on the
        // real date.
        m_clock->SetLocalTime(Today());
    }
    const ScopedValue<GameGlobals> m_globals{g_globals};
    ScopedXmlScrambling m_scrambling{true};

    static std::tm Today()
    {
        std::tm today{};
        today.tm_year = 126;
        today.tm_yday = 352;
        return today;
    }
    // 352 + 365 * 126 = 46342, written out so that expected values do not come from the code under
    // test.
    static std::int32_t TodayNumber() { return 352 + 365 * 126; }

    // Stores the XML text as the game would, scrambled.
    void WriteSave(const char* xml)
    {
        TiXmlDocument document;
        document.Parse(xml);
        // A mistake in a test's own XML fails here. The assertion leaves only this function, so
        // the test itself runs on.
        ASSERT_FALSE(document.Error()) << xml;
        ASSERT_TRUE(SaveFile(document, m_path.c_str()));
    }

    TiXmlDocument ReadSave()
    {
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function
        // has one to return.
        TiXmlDocument document;
        EXPECT_TRUE(LoadFile(document, m_path.c_str()));
        return document;
    }

    // A save of this best score that is also the backup.
    static void StoreBestWithBackup(int mode, std::int32_t best)
    {
        // The second save moves the first into the backup, so both files hold this best score. A
        // test can then damage the save and still expect the value back.
        SaveData good;
        good.modeHighScores[static_cast<std::size_t>(mode)] = best;
        ASSERT_TRUE(good.Save(kVersion));
        ASSERT_TRUE(good.Save(kVersion));
    }

    static SaveData Loaded(const char* version = kVersion)
    {
        // Starts from a new record, so a field that the file does not set shows its default.
        SaveData save;
        save.Load(version);
        return save;
    }

    MountedListScope m_scope;
    Platform::ScopedManualClock m_clock;
    const std::string m_path = GetSaveFilePath();
};

const TiXmlElement* Child(const TiXmlNode* parent, const char* name)
{
    // A null parent gives null, so lookups can be nested and a missing link shows up once, at the
    // end.
    return parent ? parent->FirstChildElement(name) : nullptr;
}

int CountChildren(const TiXmlElement* parent)
{
    // Counts elements only, not text or comments. A null parent also gives 0, so callers check
    // that the element exists before they expect it to be empty.
    int count = 0;
    for (const TiXmlElement* child = parent ? parent->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        ++count;
    return count;
}

}  // namespace

TEST_F(SaveFileTest, AFreshRecordWritesTheDefaults)
{
    SaveData save;
    ASSERT_TRUE(save.Save(kVersion));
    TiXmlDocument document = ReadSave();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "save_file");
    EXPECT_STREQ(root->Attribute("version"), kVersion);
    EXPECT_STREQ(root->Attribute("critical_chance"), "70");
    EXPECT_STREQ(root->Attribute("rated"), "false");
    for (const char* mode : {"CLASSIC", "CASINO", "ARCADE", "ZEN"}) {
        // Best scores and last days are written even at 0 and the wave counts even when empty, but
        // an unposted score of 0 is left out.
        EXPECT_STREQ(root->Attribute((std::string(mode) + "highscore").c_str()), "0");
        EXPECT_STREQ(root->Attribute((std::string(mode) + "_dolg").c_str()), "0");
        EXPECT_EQ(root->Attribute((std::string(mode) + "_unposted").c_str()), nullptr);
        const TiXmlElement* counts = Child(root, ("wave_counts_" + std::string(mode)).c_str());
        ASSERT_NE(counts, nullptr) << mode;
        EXPECT_EQ(CountChildren(counts), 0);
    }
    EXPECT_STREQ(Child(root, "volume")->Attribute("sfx"), "50");
    EXPECT_STREQ(Child(root, "volume")->Attribute("music"), "40");
    // A fresh record has no game to resume and so no state element; the powers element is there
    // but empty, as no listener fills it.
    EXPECT_EQ(Child(root, "state"), nullptr);
    ASSERT_NE(Child(root, "powers"), nullptr);
    EXPECT_EQ(CountChildren(Child(root, "powers")), 0);

    // On disk the file is scrambled, never plain XML.
    EXPECT_EQ(ReadBytes(m_path).find("save_file"), std::string::npos);
}

TEST_F(SaveFileTest, MissingFileLeavesTheDefaults)
{
    const SaveData save = Loaded();
    EXPECT_EQ(save.version, 0);
    EXPECT_EQ(save.sfxVolume, 50);
    EXPECT_FALSE(g_globals.reseedOnResume);
}

TEST_F(SaveFileTest, AnOldSingleBestScoreBecomesTheClassicBest)
{
    // The file has the plain highscore but no CLASSIChighscore, so the 500 fills that gap; ARCADE
    // stays at 0.
    WriteSave("<save_file version=\"1.6.1\" highscore=\"500\"/>");
    const SaveData save = Loaded();
    EXPECT_EQ(save.highScore, 500);
    EXPECT_EQ(save.modeHighScores[0], 500);
    EXPECT_EQ(save.modeHighScores[2], 0);
}

TEST_F(SaveFileTest, StatisticsRestoreOnlyPositiveTotalsAndKnownLifetimeNames)
{
    // "games" has no u attribute and still goes to the lifetime map because of its name, while
    // "crit" stays with the game and adds up 2 + 3. Zero, negative and unnamed totals are skipped,
    // leaving three statistics.
    WriteSave("<save_file version=\"1.6.1\">"
              "<total type=\"apple\" score=\"0\"/><total type=\"pear\" score=\"-3\"/>"
              "<total type=\"games\" score=\"4\"/><total type=\"crit\" score=\"2\"/>"
              "<total type=\"crit\" score=\"3\"/><total u=\"true\" type=\"kiwi_total\" score=\"8\"/>"
              "<total type=\"\" score=\"9\"/></save_file>");
    const SaveData save = Loaded();
    EXPECT_FALSE(save.primaryStats.count(H("apple")));
    EXPECT_FALSE(save.primaryStats.count(H("pear")));
    EXPECT_EQ(save.secondaryStats.at(H("games")).value, 4);
    EXPECT_EQ(save.primaryStats.at(H("crit")).value, 5);  // repeated names add up
    EXPECT_EQ(save.secondaryStats.at(H("kiwi_total")).value, 8);
    EXPECT_EQ(save.primaryStats.size() + save.secondaryStats.size(), 3u);
}

TEST_F(SaveFileTest, AFileOfAnotherVersionKeepsLastingProgressOnly)
{
    // "1.6" packs to 16000 and "1.6.1" to 16010, which is enough to count as different. Best
    // scores, totals and unlocks are kept; the rated flag, "unrated_games", the wave counts and
    // the game in progress are not.
    WriteSave("<save_file version=\"1.6\" highscore=\"40\" rated=\"true\" ZENhighscore=\"90\">"
              "<total u=\"true\" type=\"unrated_games\" score=\"3\"/><total u=\"true\" type=\"games\" score=\"6\"/>"
              "<unlocked><ach name=\"01_first\"/></unlocked>"
              "<state mode=\"ZEN\" score=\"70\"><ent pos=\"1,2,3\" vel=\"0,0,0\" grav=\"0,0,0\" type=\"1\" wait=\"0\"/>"
              "</state>"
              "<wave_counts_ZEN><game_count waveIdx=\"2\" games=\"3\"/></wave_counts_ZEN></save_file>");
    const SaveData save = Loaded();
    EXPECT_EQ(save.version, 16000);
    EXPECT_EQ(save.modeHighScores[3], 90);
    EXPECT_EQ(save.GetStatByName("games"), 6);
    EXPECT_EQ(save.GetUnlockState(H("01_first")), 1);
    EXPECT_EQ(save.GetStatByName("unrated_games"), 0);
    EXPECT_FALSE(save.rated);
    EXPECT_TRUE(save.waveCounts[3].empty());
    EXPECT_EQ(save.score, 0);
    EXPECT_TRUE(save.savedEntities.empty());
}

TEST_F(SaveFileTest, EveryFieldOfAGameInProgressSurvivesASaveAndALoad)
{
    SaveData save;
    // A fresh record stores no state element; this flag asks for one.
    save.sessionResumable = true;
    save.mode = 2;
    save.score = 1234;
    save.misses = 2;
    save.hasDropped = true;
    save.consecutiveType = 4;
    save.consecutiveCount = 3;
    save.typesToPickFrom.Append(1);
    save.typesToPickFrom.Append(6);
    save.bestCombo.Append(2);
    save.desiredSpeed = 1.5f;
    save.speedLossTime = 0.25f;
    save.nextComboBonus = 3.0f;
    save.timer = 42.5f;
    save.goState = 3;
    save.goHead = 2;
    save.shakeTime = 0.3f;
    save.shakeMaxTime = 0.8f;
    save.waveCount = 9;
    save.waveDelay = 1.25f;
    save.blitzSpawnTime = 2.5f;
    save.savedWaves.push_back(WaveSnapshot{{SpawnerSnapshot{2, 0.5f}, SpawnerSnapshot{0, 1.5f}}, 2.0f, 5});
    // Three kinds of entity: a moving fruit, a bomb already hit, and a blast given only a
    // position, a type of -1 and a wait. The reader accepts an entity of that type without
    // velocity or gravity.
    EntitySnapshot fruit;
    fruit.velocity = {4, 5, 6};
    fruit.position = {1, 2, 3};
    fruit.gravity = {0, -9, 0};
    fruit.type = 3;
    fruit.wait = 0.5f;
    EntitySnapshot hitBomb = fruit;
    hitBomb.hit = true;
    hitBomb.type = 15;
    hitBomb.wait = 1.75f;
    EntitySnapshot blast;
    blast.position = {-1.5f, 2.5f, 0};
    blast.type = -1;
    blast.wait = 0.4f;
    save.savedEntities = {fruit, hitBomb, blast};
    save.modeHighScores = {10, 20, 30, 40};
    save.unpostedScores = {0, 0, 30, 0};
    // The ARCADE day has to be yesterday or today, since loading prunes lapsed streaks and would
    // drop the statistic added next.
    save.dayOfLastGame = {TodayNumber(), 0, TodayNumber() - 1, 0};
    save.AddStat("ARCADE_days", H("ARCADE_days"), 2, true, false);
    save.AddStat("crit", H("crit"), 7, false, false);
    save.unlockQueue[H("02_pending")] = UnlockRecord{"02_pending", 2.5f};
    save.unlocked[H("shiny_blade")] = UnlockRecord{"shiny_blade", 0.0f};
    save.waveCounts[2] = {{0, -1}, {3, 2}};
    save.rated = true;
    save.p2pCancelled = true;
    save.highScore = 99;
    save.criticalChance = 40;
    save.goTime = 1.5f;
    save.goBody = 1;
    save.goFruit = 6;
    save.goFact = 2;
    save.goShowHighScore = true;
    save.goSetScore = true;
    save.goBombHitTime = 0.75f;
    save.goTransition = 0.5f;
    save.waveWait = 0.125f;
    save.globalWaveDt = 1.25f;
    save.blitzSpawnedThisGame = 3;
    save.blitzForceSpawnedCounter = 1;
    // 0 differs from the default 50, so a loader that took 0 for a missing value would be caught.
    save.sfxVolume = 0;
    save.musicVolume = 100;
    ASSERT_TRUE(save.Save(kVersion));

    const SaveData loaded = Loaded();
    EXPECT_TRUE(g_globals.reseedOnResume);
    EXPECT_EQ(loaded.version, 16010);
    EXPECT_EQ(loaded.mode, 2);
    EXPECT_EQ(loaded.score, 1234);
    EXPECT_EQ(loaded.misses, 2);
    EXPECT_TRUE(loaded.hasDropped);
    EXPECT_EQ(loaded.consecutiveType, 4);
    EXPECT_EQ(loaded.consecutiveCount, 3);
    EXPECT_EQ(loaded.typesToPickFrom, save.typesToPickFrom);
    EXPECT_EQ(loaded.bestCombo, save.bestCombo);
    EXPECT_EQ(loaded.desiredSpeed, 1.5f);
    EXPECT_EQ(loaded.speedLossTime, 0.25f);
    EXPECT_EQ(loaded.nextComboBonus, 3.0f);
    EXPECT_EQ(loaded.timer, 42.5f);
    EXPECT_EQ(loaded.goState, 3);
    EXPECT_EQ(loaded.goHead, 2);
    EXPECT_FLOAT_EQ(loaded.shakeTime, 0.3f);
    EXPECT_FLOAT_EQ(loaded.shakeMaxTime, 0.8f);
    EXPECT_EQ(loaded.waveCount, 9);
    EXPECT_EQ(loaded.waveDelay, 1.25f);
    EXPECT_EQ(loaded.blitzSpawnTime, 2.5f);
    // Sizes are asserted before elements are read, because indexing past the end of a vector is
    // undefined and may not show as a failed test.
    ASSERT_EQ(loaded.savedWaves.size(), 1u);
    EXPECT_EQ(loaded.savedWaves[0].index, 5);
    EXPECT_EQ(loaded.savedWaves[0].inc, 2.0f);
    ASSERT_EQ(loaded.savedWaves[0].spawners.size(), 2u);
    EXPECT_EQ(loaded.savedWaves[0].spawners[0].toSpawn, 2);
    EXPECT_EQ(loaded.savedWaves[0].spawners[1].delay, 1.5f);
    ASSERT_EQ(loaded.savedEntities.size(), 3u);
    EXPECT_EQ(loaded.savedEntities[0].velocity.y, 5.0f);
    EXPECT_EQ(loaded.savedEntities[0].type, 3);
    EXPECT_TRUE(loaded.savedEntities[1].hit);
    EXPECT_EQ(loaded.savedEntities[1].wait, 1.75f);
    EXPECT_EQ(loaded.savedEntities[2].type, -1);
    EXPECT_EQ(loaded.savedEntities[2].position.x, -1.5f);
    EXPECT_EQ(loaded.savedEntities[2].wait, 0.4f);
    EXPECT_EQ(loaded.modeHighScores, save.modeHighScores);
    EXPECT_EQ(loaded.unpostedScores, save.unpostedScores);
    EXPECT_EQ(loaded.dayOfLastGame, save.dayOfLastGame);
    EXPECT_EQ(loaded.GetStatByName("ARCADE_days"), 2);
    EXPECT_EQ(loaded.primaryStats, save.primaryStats);
    EXPECT_EQ(loaded.unlockQueue, save.unlockQueue);
    EXPECT_EQ(loaded.unlocked, save.unlocked);
    EXPECT_EQ(loaded.waveCounts, save.waveCounts);
    EXPECT_TRUE(loaded.rated);
    EXPECT_TRUE(loaded.p2pCancelled);
    EXPECT_EQ(loaded.highScore, 99);
    EXPECT_EQ(loaded.criticalChance, 40);
    EXPECT_EQ(loaded.goTime, 1.5f);
    EXPECT_EQ(loaded.goBody, 1);
    EXPECT_EQ(loaded.goFruit, 6);
    EXPECT_EQ(loaded.goFact, 2);
    EXPECT_TRUE(loaded.goShowHighScore);
    EXPECT_TRUE(loaded.goSetScore);
    EXPECT_EQ(loaded.goBombHitTime, 0.75f);
    EXPECT_EQ(loaded.goTransition, 0.5f);
    EXPECT_EQ(loaded.waveWait, 0.125f);
    EXPECT_EQ(loaded.globalWaveDt, 1.25f);
    EXPECT_EQ(loaded.blitzSpawnedThisGame, 3);
    EXPECT_EQ(loaded.blitzForceSpawnedCounter, 1);
    EXPECT_EQ(loaded.secondaryStats, save.secondaryStats);
    EXPECT_EQ(loaded.savedEntities[0].gravity.y, -9.0f);
    EXPECT_EQ(loaded.savedEntities[0].position.z, 3.0f);
    EXPECT_FALSE(loaded.savedEntities[0].hit);
    EXPECT_EQ(loaded.sfxVolume, 0);
    EXPECT_EQ(loaded.musicVolume, 100);
}

TEST_F(SaveFileTest, ListsAndWaveStepsAreWrittenInTheirShortForms)
{
    SaveData save;
    save.sessionResumable = true;
    // One item is written without a comma; the empty best_combo is left out altogether, as is the
    // unset desiredSpeed.
    save.typesToPickFrom.Append(3);
    // 2.999999 is written with fewer digits and so becomes 3.
    save.savedWaves.push_back(WaveSnapshot{{}, 2.999999f, 0});
    ASSERT_TRUE(save.Save(kVersion));
    TiXmlDocument document = ReadSave();
    const TiXmlElement* state = Child(document.RootElement(), "state");
    ASSERT_NE(state, nullptr);
    EXPECT_STREQ(state->Attribute("typesToPickFrom"), "3");
    EXPECT_EQ(state->Attribute("best_combo"), nullptr);
    EXPECT_EQ(state->Attribute("desiredSpeed"), nullptr);
    EXPECT_STREQ(state->Attribute("mode"), "CLASSIC");
    EXPECT_STREQ(Child(Child(state, "wave_info"), "wave")->Attribute("inc"), "3");
}

TEST_F(SaveFileTest, IntegerListsReadEmptyItemsAsZeroAndStopAtTheirCapacity)
{
    std::string picks;
    // Items run 0 to 6 over and over. The list keeps 11 of the 40, so the last one kept is 10 % 7
    // = 3.
    for (int i = 0; i < 40; ++i)
        picks += std::to_string(i % 7) + ",";
    WriteSave(("<save_file version=\"1.6.1\"><state mode=\"CLASSIC\" typesToPickFrom=\"3,,5\" best_combo=\"" + picks +
               "\"/></save_file>")
                  .c_str());
    const SaveData save = Loaded();
    // The gap between the commas counts as an item of 0 and keeps 5 in third place.
    ASSERT_EQ(save.typesToPickFrom.count, 3);
    EXPECT_EQ(save.typesToPickFrom.values[1], 0);
    EXPECT_EQ(save.typesToPickFrom.values[2], 5);
    EXPECT_EQ(save.bestCombo.count, 11);
    EXPECT_EQ(save.bestCombo.values[10], 3);
}

TEST_F(SaveFileTest, DoubtfulGamesInProgressAreDroppedButProgressStays)
{
    struct Case {
        const char* what;
        const char* state;
    };
    // Each state has one bad value beside a good score of 5. One is enough to drop the whole game,
    // so the score must come back as 0, while the best score before the state and the total after
    // it are kept.
    const Case cases[] = {
        {"negative misses", "<state mode=\"ZEN\" score=\"5\" misses=\"-2\"/>"},
        {"a negative fruit kind", "<state mode=\"ZEN\" score=\"5\" typesToPickFrom=\"1,-4\"/>"},
        {"a shake without a length", "<state mode=\"ZEN\" score=\"5\" shake_time=\"1\" shake_max_time=\"0\"/>"},
        {"a negative wave index",
         "<state mode=\"ZEN\" score=\"5\"><wave_info><wave inc=\"1\" index=\"-3\"/></wave_info></state>"},
    };
    for (const Case& c : cases) {
        // Loading can set shared globals, so each case starts with cleared ones.
        ClearGameGlobals();
        WriteSave((std::string("<save_file version=\"1.6.1\" ZENhighscore=\"77\">") + c.state +
                   "<total u=\"true\" type=\"games\" score=\"2\"/></save_file>")
                      .c_str());
        const SaveData save = Loaded();
        EXPECT_EQ(save.score, 0) << c.what;
        EXPECT_TRUE(save.savedWaves.empty()) << c.what;
        EXPECT_TRUE(save.typesToPickFrom.Empty()) << c.what;
        EXPECT_EQ(save.modeHighScores[3], 77) << c.what;
        EXPECT_EQ(save.GetStatByName("games"), 2) << c.what;
    }
}

TEST_F(SaveFileTest, AnUnknownModeSkipsTheGameInProgressAndStartsInClassic)
{
    // The entity is complete, so its absence after loading shows that the whole state was passed
    // over and not just its score.
    WriteSave("<save_file version=\"1.6.1\"><state mode=\"SPEEDY\" score=\"5\">"
              "<ent pos=\"1,2,3\" vel=\"0,0,0\" grav=\"0,0,0\" type=\"1\" wait=\"0\"/></state></save_file>");
    const SaveData save = Loaded();
    EXPECT_EQ(save.mode, 0);
    EXPECT_EQ(save.score, 0);
    EXPECT_TRUE(save.savedEntities.empty());
}

TEST_F(SaveFileTest, IncompleteOrUnreadableEntitiesAndWavesAreSkipped)
{
    // The first entity lacks grav and is skipped; the second has two of three coordinates and is
    // kept with z as 0; the third, of type -1, needs neither velocity nor gravity. Of the waves,
    // the one without inc goes, and in the other the spawner without toSpawn.
    WriteSave("<save_file version=\"1.6.1\"><state mode=\"ZEN\" score=\"5\" timer=\"nan\">"
              "<ent pos=\"1,2,3\" vel=\"0,0,0\" type=\"1\" wait=\"0\"/>"
              "<ent pos=\"1,2\" vel=\"0,0,0\" grav=\"0,-1,0\" type=\"2\" wait=\"0\"/>"
              "<ent pos=\"4,5,6\" wait=\"0.5\" type=\"-1\"/>"
              "<wave_info><wave index=\"2\"/><wave inc=\"1\" index=\"1\"><spawner delay=\"1\"/>"
              "<spawner delay=\"2\" toSpawn=\"3\"/></wave></wave_info></state></save_file>");
    const SaveData save = Loaded();
    EXPECT_EQ(save.score, 5);
    EXPECT_EQ(save.timer, -1.0f);  // unreadable numbers leave the field alone
    ASSERT_EQ(save.savedEntities.size(), 2u);
    EXPECT_EQ(save.savedEntities[0].position.z, 0.0f);  // a missing part reads 0
    EXPECT_EQ(save.savedEntities[1].type, -1);
    ASSERT_EQ(save.savedWaves.size(), 1u);
    ASSERT_EQ(save.savedWaves[0].spawners.size(), 1u);
    EXPECT_EQ(save.savedWaves[0].spawners[0].toSpawn, 3);
}

TEST_F(SaveFileTest, ADamagedFileIsKeptAsideAndTheBackupRestored)
{
    SaveData first;
    first.modeHighScores[0] = 111;
    ASSERT_TRUE(first.Save(kVersion));
    SaveData second;
    second.modeHighScores[0] = 222;
    ASSERT_TRUE(second.Save(kVersion));  // the first file is now the backup
    WriteBytes(m_path, "this is no save file at all");

    const SaveData restored = Loaded();
    // The lost file held 222, so the restored 111 is the state one save earlier.
    EXPECT_EQ(restored.modeHighScores[0], 111);
    EXPECT_EQ(ReadBytes(m_path + ".corrupt"), "this is no save file at all");

    // Saving again keeps the good backup in its place.
    SaveData third(restored);
    // The restored file is what this save moves to the backup, so the unreadable bytes do not get
    // there.
    ASSERT_TRUE(third.Save(kVersion));
    TiXmlDocument backup;
    ASSERT_TRUE(LoadFile(backup, (m_path + ".bak").c_str()));
    EXPECT_STREQ(backup.RootElement()->Attribute("CLASSIChighscore"), "111");
}

TEST_F(SaveFileTest, AfterADamagedStartTheBackupStaysTheSaveUntilTheNextWrite)
{
    StoreBestWithBackup(0, 111);
    WriteBytes(m_path, "damaged");
    // This load already puts the backup in place of the damaged file; its record is thrown away to
    // act out a game that ends early.
    EXPECT_EQ(Loaded().modeHighScores[0], 111);

    // The game ends before it saves; the next start still finds the progress,
    // and two saves later the backup holds it, not defaults.
    SaveData next = Loaded();
    EXPECT_EQ(next.modeHighScores[0], 111);
    // After two saves the backup was written by this record itself, no longer by the earlier one.
    ASSERT_TRUE(next.Save(kVersion));
    ASSERT_TRUE(next.Save(kVersion));
    TiXmlDocument backup;
    ASSERT_TRUE(LoadFile(backup, (m_path + ".bak").c_str()));
    EXPECT_STREQ(backup.RootElement()->Attribute("CLASSIChighscore"), "111");
}

TEST_F(SaveFileTest, AHostileDeeplyNestedFileIsSetAsideWithoutACrash)
{
    std::string opened;
    for (int i = 0; i < 60000; ++i)
        opened += "<a>";
    std::string closed;
    for (int i = 0; i < 60000; ++i)
        closed += "</a>";
    // The nesting stands under a root, after a declaration, after as many closing tags, and at
    // twice the depth. In the third text a count of opened minus closed tags ends at 0 although
    // 60000 elements are open.
    for (const std::string& deep :
         {"<save_file>" + opened, "<?xml version=\"1.0\" >" + opened, closed + opened, opened + opened}) {
        StoreBestWithBackup(1, 55);
        std::string scrambled = deep;
        ScrambleBytes(reinterpret_cast<std::uint8_t*>(scrambled.data()), scrambled.size(), 0);
        WriteBytes(m_path, scrambled);
        EXPECT_EQ(Loaded().modeHighScores[1], 55);
        EXPECT_EQ(ReadBytes(m_path + ".corrupt"), scrambled);
        // Otherwise the next round could find this round's file.
        std::filesystem::remove(m_path + ".corrupt");
    }
}

TEST_F(SaveFileTest, ADamagedFileWithoutBackupGivesDefaults)
{
    // Raw bytes, neither scrambled nor complete: two control characters and the ten of the cut-off
    // root tag make up the length of 12.
    WriteBytes(m_path, std::string("\x01\x02<save_file", 12));
    const SaveData save = Loaded();
    EXPECT_EQ(save.version, 0);
    EXPECT_EQ(save.modeHighScores[0], 0);
    EXPECT_TRUE(std::filesystem::exists(m_path + ".corrupt"));
}

TEST_F(SaveFileTest, UnlockListsKeepEachNameInOneListAndSkipOverlongNames)
{
    const std::string overlong(kMaxUnlockNameLength + 1, 'x');
    // "05_a" is in both lists and ends up only as unlocked. The nameless and the overlong entry
    // are skipped, and "06_b" is kept with its unreadable time as 0.
    WriteSave(("<save_file version=\"1.6.1\"><que><ach name=\"05_a\" time=\"1.5\"/><ach name=\"\" time=\"1\"/>"
               "<ach name=\"" +
               overlong +
               "\"/><ach name=\"06_b\" time=\"oops\"/></que>"
               "<unlocked><ach name=\"05_a\"/></unlocked></save_file>")
                  .c_str());
    const SaveData save = Loaded();
    EXPECT_EQ(save.GetUnlockState(H("05_a")), 1);
    EXPECT_EQ(save.unlockQueue.size(), 1u);
    EXPECT_EQ(save.unlockQueue.at(H("06_b")).timer, 0.0f);
}

TEST_F(SaveFileTest, LoadingPrunesLapsedDayStreaks)
{
    // Yesterday still carries the ZEN streak; three days ago is too far back for ARCADE. The two
    // totals are equal, so only the day decides.
    WriteSave(("<save_file version=\"1.6.1\" ZEN_dolg=\"" + std::to_string(TodayNumber() - 1) + "\" ARCADE_dolg=\"" +
               std::to_string(TodayNumber() - 3) +
               "\"><total u=\"true\" type=\"ZEN_days\" score=\"4\"/>"
               "<total u=\"true\" type=\"ARCADE_days\" score=\"4\"/></save_file>")
                  .c_str());
    const SaveData save = Loaded();
    EXPECT_EQ(save.GetStatByName("ZEN_days"), 4);
    EXPECT_EQ(save.GetStatByName("ARCADE_days"), 0);
}

namespace {

// Stands in for the power-up manager: writes one power, notes what it reads.
struct PowerKeeper {
    // Subscribes to static events, which outlive this object, so the destructor has to take both
    // delegates out again.
    PowerKeeper()
    {
        SaveData::Events().powersWritten.Add(Writer());
        SaveData::Events().powersRead.Add(Reader());
    }
    ~PowerKeeper()
    {
        SaveData::Events().powersWritten.Remove(Writer());
        SaveData::Events().powersRead.Remove(Reader());
    }
    Brimsel::Delegate<void, TiXmlElement&> Writer()
    {
        return Brimsel::Delegate<void, TiXmlElement&>::Callee<PowerKeeper>(this, &PowerKeeper::Write).ToDelegate();
    }
    Brimsel::Delegate<void, const TiXmlElement&, std::int32_t> Reader()
    {
        return Brimsel::Delegate<void, const TiXmlElement&, std::int32_t>::Callee<PowerKeeper>(this, &PowerKeeper::Read)
            .ToDelegate();
    }
    void Write(TiXmlElement& powers)
    {
        auto* power = new TiXmlElement("power");
        power->SetAttribute("name", "freeze");
        // LinkEndChild takes ownership, so the element is not deleted here.
        powers.LinkEndChild(power);
    }
    void Read(const TiXmlElement& powers, std::int32_t mode)
    {
        const TiXmlElement* power = powers.FirstChildElement("power");
        // Notes a power as name and mode, such as "freeze@2"; without a power or a name only "@2"
        // remains, which still shows that the event came.
        read.push_back(std::string(power && power->Attribute("name") ? power->Attribute("name") : "") + "@" +
                       std::to_string(mode));
    }
    std::vector<std::string> read;
};

}  // namespace

TEST_F(SaveFileTest, ActivePowersTravelWithASoundGameInProgressOnly)
{
    PowerKeeper keeper;
    SaveData save;
    save.sessionResumable = true;
    save.mode = GameMode::ARCADE;
    save.score = 12;
    ASSERT_TRUE(save.Save(kVersion));
    // The document returned by ReadSave lives until the end of this statement, so the whole lookup
    // has to stay within it.
    EXPECT_STREQ(Child(Child(ReadSave().RootElement(), "powers"), "power")->Attribute("name"), "freeze");
    Loaded();
    EXPECT_EQ(keeper.read, (std::vector<std::string>{"freeze@2"}));

    // Not with a game in progress that is dropped, nor from another version.
    keeper.read.clear();
    // The game is saved again, but the negative misses make the load drop it, and the read event
    // must not come.
    save.misses = -3;
    ASSERT_TRUE(save.Save(kVersion));
    Loaded();
    // Back to a sound game, so that from here on the version "1.5" alone keeps the powers from
    // being read.
    save.misses = 0;
    ASSERT_TRUE(save.Save("1.5"));
    Loaded();
    EXPECT_TRUE(keeper.read.empty());
}
