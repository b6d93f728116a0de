/*
 * Runs the game's main function and its set-up against recording state functions, a pump the test
 * can feed, and real save and settings files. The first test follows one whole run from entry to
 * quit; the others call Init directly and check what it takes from the files or the user's locale,
 * and the last tries the hardware check on single Game objects. The Game from GetGame is shared by
 * the whole process, so tests that use it end with DestroyGame, after TearDownGame where they
 * called Init themselves.
 */
#include "game/app/Game.h"

#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/ScrambleTable.h"
#include "game/app/FrameStateDriver.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/shared/GameGlobals.h"
#include "platform/system/ManualClock.h"
#include "platform/window/EventPump.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;
// Not owned; it is usable only while the pump is installed, which covers the GameMain call.
Platform::NullEventPump* g_pump = nullptr;
int g_updates = 0;

void Enter(int) { g_calls.push_back("enter"); }
void Exit() { g_calls.push_back("exit"); }
void Render(float, bool) { g_calls.push_back("render"); }
void Update(float, bool)
{
    g_calls.push_back("update");
    // The count is raised before the comparison, so the quit is injected during the third update
    // and no other.
    if (++g_updates == 3) {
        Platform::Event quit;
        quit.type = Platform::EventType::Quit;
        g_pump->Inject(quit);
    }
}

TEST(GameMain, RunsFramesUntilQuitThenShutsDownAndFreesTheGame)
{
    Platform::ScopedManualClock clock;
    auto pump = std::make_unique<Platform::NullEventPump>();
    g_pump = pump.get();
    Platform::SetEventPump(std::move(pump));
    // The three saves come before the table is overwritten and the driver reset, so the end of the
    // test brings back what was there before.
    const ScopedValue<FrameStateTable> table(g_frameStateTable);
    const ScopedValue<FrameStateDriver> driver(g_frameStateDriver);
    const ScopedValue<GameGlobals> globals(g_globals);
    // All slots get the same functions, so the expected calls do not depend on which state the
    // set-up selects.
    for (int i = 0; i < FrameStateTable::kStateCount; ++i) {
        g_frameStateTable.enter[i] = Enter;
        g_frameStateTable.update[i] = Update;
        g_frameStateTable.render[i] = Render;
        g_frameStateTable.exit[i] = Exit;
    }
    ResetFrameStateDriver();

    EXPECT_EQ(GameMain(), 0);

    // The quit arrives during the third update: that frame still draws, then
    // no further frame runs.
    const std::vector<std::string> expected = {"enter",  "update", "render", "update",
                                               "render", "update", "render", "exit"};
    EXPECT_EQ(g_calls, expected);

    Game* game = GetGame();
    EXPECT_STREQ(game->GetVersion(), "1.0.0") << "a new Game after the old one was freed";
    game->SetVersion(game->GetDefaultVersion());
    EXPECT_EQ(game->GetPackedVersion(), 16010);
    EXPECT_STREQ(game->GetTitle(), "Zestrel");
    DestroyGame();
    Platform::SetEventPump(nullptr);
}

TEST(Game, InitClearsTheGlobalsAndSetsThePlatform)
{
    const ScopedValue<GameGlobals> globals(g_globals);
    // Fixes the locale, so that the language of 0 expected below does not depend on the machine
    // running the test.
    const ScopedEnv english("LC_ALL", "en_US.UTF-8");
    // Planted so that clearing shows: the score must be 0 after Init, just as the platform name
    // must turn from "other" into "PC".
    g_globals.score = 77;
    g_globals.stateIndex = 2;
    Game* game = GetGame();
    game->SetPlatform("other");
    game->Init(0, nullptr);
    EXPECT_EQ(g_globals.score, 0);
    // The session reset of the set-up asks for the running state.
    EXPECT_EQ(g_globals.stateIndex, 2);
    ASSERT_NE(g_globals.saveData, nullptr);
    EXPECT_EQ(g_globals.saveData->GetStatByName("sessions"), 1);
    EXPECT_EQ(g_globals.language, 0);
    EXPECT_EQ(g_globals.controlList, nullptr);
    EXPECT_STREQ(game->GetPlatform(), "PC");
    EXPECT_TRUE(game->GetCommandLineFlag());
    // Frees what Init set up, while the Game itself stays until DestroyGame; the next check sees
    // saveData null between the two.
    TearDownGame();
    EXPECT_EQ(g_globals.saveData, nullptr);
    DestroyGame();
}

TEST(Game, InitTakesTheSessionFromTheSaveFile)
{
    const ScopedValue<GameGlobals> globals(g_globals);
    const ScopedXmlScrambling scrambling(true);  // as the game always writes its saves
    {
        // Drops whatever earlier tests left mounted, so that the save below goes through the
        // direct file system alone.
        FileSystemList::UnmountAll();
        auto* direct = new Brimsel::FileSystem_Direct;
        direct->SetRoot(nullptr, false);
        FileSystemList::Mount(direct, 0, 0);
        SaveData stored;
        // Each stored value has a visible effect after Init: soundOff 1 turns the sound off,
        // sessions goes from 4 to 5, and the critical chance of 55 becomes the counter.
        stored.AddStat("soundOff", HashNameLower("soundOff"), 1, false, false);
        stored.AddStat("sessions", HashNameLower("sessions"), 4, true, false);
        stored.criticalChance = 55;
        ASSERT_TRUE(stored.Save(GetGame()->GetVersion()));
        // The mount made for writing is removed again, so Init does its own mounting as at a
        // normal start.
        FileSystemList::UnmountAll();
    }
    Game* game = GetGame();
    game->Init(0, nullptr);
    ASSERT_NE(g_globals.saveData, nullptr);
    EXPECT_FALSE(g_globals.soundOn);
    EXPECT_TRUE(g_globals.musicOn);
    // The stat was stored as 1 and reads 0 here: the set-up moves it into soundOn and clears it.
    EXPECT_EQ(g_globals.saveData->GetStatByName("soundOff"), 0);
    EXPECT_EQ(g_globals.saveData->GetStatByName("sessions"), 5);
    EXPECT_EQ(g_globals.criticalCounter, 55);
    EXPECT_EQ(g_globals.gameMode, GameMode::CLASSIC);
    TearDownGame();
    DestroyGame();
    // Left behind, this save would give its sessions and sound setting to later tests that expect
    // a fresh start.
    std::filesystem::remove(GetSaveFilePath());
}

TEST(Game, InitTakesTheLanguageFromTheSettingsElseFromTheUser)
{
    const ScopedValue<GameGlobals> globals(g_globals);
    const ScopedEnv french("LC_ALL", "fr_FR.UTF-8");
    std::string settingsPath;
    ASSERT_TRUE(BuildSavePath(SystemSettings::kFileName, settingsPath));
    // With no settings file the language has to come from the locale; a file left by another test
    // would win over it.
    std::filesystem::remove(settingsPath);

    Game* game = GetGame();
    game->Init(0, nullptr);
    ASSERT_NE(g_globals.systemSettings, nullptr);
    // The two fields number the languages differently: French is 2 in the globals and 1 in the
    // settings, while English is 0 in both.
    EXPECT_EQ(g_globals.language, 2);
    EXPECT_EQ(g_globals.systemSettings->m_language, 1);
    g_globals.systemSettings->m_language = 0;  // the player picks English
    ASSERT_TRUE(g_globals.systemSettings->Save(game->GetVersion()));
    TearDownGame();
    EXPECT_EQ(g_globals.systemSettings, nullptr);

    // The locale is still French, so a language of 0 can only come from the settings file saved
    // above.
    game->Init(0, nullptr);
    EXPECT_EQ(g_globals.language, 0);
    TearDownGame();
    DestroyGame();
    std::filesystem::remove(settingsPath);
    std::filesystem::remove(GetSaveFilePath());
}

TEST(Game, DetectSlowHardwareMarksOnlyTheOldModels)
{
    struct Case {
        const char* model;
        const char* os;
        bool slow;
    };
    // Model and system version both count. The iPod Touch 2G is slow with 3.1 but not with 4.2 or
    // an unknown version, the two older models are slow with either value tried, and an old
    // version alone, as with the iPhone 4 or a null model, is not enough.
    const Case cases[] = {
        {"iPhone 3G", nullptr, true},    {"iPod Touch 1G", "4.0", true},    {"iPod Touch 2G", "3.1", true},
        {"iPod Touch 2G", "4.2", false}, {"iPod Touch 2G", nullptr, false}, {"iPhone 4", "3.0", false},
        {nullptr, "1.0", false}};
    for (const Case& c : cases) {
        // A new Game for each case keeps the slow mark of one model from carrying over to the
        // next.
        Game game;
        // The return value is false even for slow models; the outcome is read from IsSlowHardware.
        EXPECT_FALSE(game.DetectSlowHardware(c.model, c.os));
        EXPECT_EQ(game.IsSlowHardware(), c.slow) << (c.model ? c.model : "(null)");
    }
}

}  // namespace
