/*
 * Checks when a score replaces the stored best of the current mode, by switching g_globals between
 * modes and save records.
 */
#include "game/progress/scores/BestScore.h"

#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

TEST(BestScore, OnlyTheFourModesWithASaveRecordKeepABest)
{
    const ScopedValue<GameGlobals> globals(g_globals);
    ClearGameGlobals();
    g_globals.gameMode = GameMode::ALL;
    EXPECT_FALSE(UpdateBestScore(100));
    EXPECT_EQ(GetBestScore(), 0);

    g_globals.gameMode = GameMode::ARCADE;
    EXPECT_FALSE(UpdateBestScore(100));  // no record yet
    SaveData save;
    save.modeHighScores[GameMode::ARCADE] = 100;
    g_globals.saveData = &save;
    // The comparison is strict: a score equal to the stored 100 is no new best, but 101 is and
    // gets stored.
    EXPECT_FALSE(UpdateBestScore(100));
    EXPECT_TRUE(UpdateBestScore(101));
    EXPECT_EQ(GetBestScore(), 101);
    EXPECT_EQ(save.modeHighScores[GameMode::CLASSIC], 0);

    g_globals.gameMode = GameMode::ALL;
    EXPECT_FALSE(UpdateBestScore(500));
    EXPECT_EQ(GetBestScore(), 0);
}

}  // namespace
