#include "game/progress/save/SaveData.h"

#include "engine/core/NameHash.h"
#include "game/shared/GameGlobals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint32_t H(const char* name) { return HashNameLower(name); }

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGameGlobals();
        g_globals.saveData = &save;
    }
    void TearDown() override { ClearGameGlobals(); }

    SaveData save;
};

}  // namespace

TEST_F(SaveDataTest, DefaultsAreThoseOfAFreshPlayer)
{
    EXPECT_EQ(save.sfxVolume, 50);
    EXPECT_EQ(save.musicVolume, 40);
    EXPECT_EQ(save.criticalChance, 70);
    EXPECT_EQ(save.timer, -1.0f);
    EXPECT_EQ(save.consecutiveType, -1);
    EXPECT_EQ(save.shakeMaxTime, 1.0f);
    EXPECT_EQ(save.globalWaveDt, 1.0f);
    EXPECT_EQ(save.goTransition, -1.0f);
    EXPECT_TRUE(save.typesToPickFrom.Empty());
    EXPECT_EQ(save.bestCombo.values[10], -1);
    EXPECT_EQ(save.version, 0);
}

TEST_F(SaveDataTest, StatisticsReadPrimaryFirstAndSetWritesTheDifferenceToTheLifetimeMap)
{
    EXPECT_EQ(save.GetStatByName("apple"), 0);
    EXPECT_EQ(save.AddStat("apple", H("apple"), 2, false, false), 2);
    EXPECT_EQ(save.AddStat("apple", H("apple"), 3, false, true), 5);
    EXPECT_EQ(save.AddStat("apple", H("apple"), 7, true, false), 7);
    EXPECT_EQ(save.GetStat(H("apple")), 5);

    // Only in the primary map: the difference lands in the lifetime map, so
    // the primary value keeps being the one read.
    EXPECT_EQ(save.AddStat("kiwi", H("kiwi"), 4, false, false), 4);
    EXPECT_EQ(save.SetStat("kiwi", 10), 4);
    EXPECT_EQ(save.secondaryStats.at(H("kiwi")).value, 6);
    EXPECT_EQ(save.GetStat(H("kiwi")), 4);

    save.EraseStat(H("apple"));
    save.EraseStat(H("absent"));
    EXPECT_EQ(save.GetStat(H("apple")), 0);
    EXPECT_FALSE(save.secondaryStats.count(H("apple")));
}

TEST_F(SaveDataTest, StatisticsSaturateAndRefuseNamesTooLongToKeep)
{
    save.AddStat("all", H("all"), INT32_MAX - 1, true, false);
    EXPECT_EQ(save.AddStat("all", H("all"), 5, true, false), INT32_MAX);
    EXPECT_EQ(save.AddStat("all", H("all"), INT32_MIN, true, false), -1);

    const std::string longest(kMaxStatNameLength, 'a');
    const std::string tooLong(kMaxStatNameLength + 1, 'a');
    save.AddStat(longest.c_str(), H(longest.c_str()), 1, false, false);
    save.AddStat(tooLong.c_str(), H(tooLong.c_str()), 1, false, false);
    EXPECT_EQ(save.GetStatByName(longest.c_str()), 1);
    EXPECT_EQ(save.GetStatByName(tooLong.c_str()), 0);
}

TEST_F(SaveDataTest, GetStatValueReadsTheRunningScoreForScore)
{
    g_globals.score = 321;
    save.AddStat("score", H("score"), 5, false, false);
    save.AddStat("games", H("games"), 9, true, false);
    EXPECT_EQ(GetStatValue(H("score")), 321);
    EXPECT_EQ(GetStatValue(H("games")), 9);
    g_globals.saveData = nullptr;
    EXPECT_EQ(GetStatValue(H("games")), 0);
}

TEST_F(SaveDataTest, AgeingLowersEveryCountedWaveOnceAndLeavesFreeOnes)
{
    save.waveCounts[0] = {{0, 0}, {1, 3}, {2, -1}};
    save.waveCounts[3] = {{7, 1}};
    save.AgeWaveCounts();
    EXPECT_EQ(save.waveCounts[0], (std::map<std::int32_t, std::int32_t>{{0, -1}, {1, 2}, {2, -1}}));
    EXPECT_EQ(save.waveCounts[3].at(7), 0);
}

TEST_F(SaveDataTest, DayStreaksLapseAfterASkippedDay)
{
    const std::int32_t today = 46000;
    save.dayOfLastGame = {today, today - 1, today - 2, today};
    for (const char* name : {"CLASSIC_days", "CASINO_days", "ARCADE_days", "ZEN_days"}) {
        save.AddStat(name, H(name), 3, true, false);
        save.AddStat(name, H(name), 1, false, false);
    }
    EXPECT_TRUE(save.HasZenStreakToday(today));
    EXPECT_FALSE(save.HasZenStreakToday(today + 1));

    save.PruneDayStreaks(today);
    EXPECT_EQ(save.GetStatByName("CLASSIC_days"), 1);
    EXPECT_EQ(save.GetStatByName("CASINO_days"), 1);
    EXPECT_FALSE(save.primaryStats.count(H("ARCADE_days")));
    EXPECT_FALSE(save.secondaryStats.count(H("ARCADE_days")));
    EXPECT_EQ(save.GetStatByName("ZEN_days"), 1);
}

TEST_F(SaveDataTest, UnlocksQueueOnceAndBannersFollowOneAnother)
{
    EXPECT_TRUE(save.QueueUnlock("01_first", H("01_first")));
    EXPECT_TRUE(save.QueueUnlock("02_second", H("02_second")));
    EXPECT_FALSE(save.QueueUnlock("01_first", H("01_first")));
    EXPECT_EQ(save.unlockQueue.at(H("01_first")).timer, 2.9f);
    EXPECT_EQ(save.unlockQueue.at(H("02_second")).timer, 3.0f);
    EXPECT_EQ(save.GetUnlockState(H("01_first")), 2);

    // Only the record with the smallest timer runs.
    save.UpdateUnlockQueue(1.0f, nullptr);
    EXPECT_FLOAT_EQ(save.unlockQueue.at(H("01_first")).timer, 1.9f);
    EXPECT_EQ(save.unlockQueue.at(H("02_second")).timer, 3.0f);
    save.UpdateUnlockQueue(2.0f, nullptr);
    EXPECT_EQ(save.GetUnlockState(H("01_first")), 1);
    EXPECT_EQ(save.unlockQueue.size(), 1u);
    EXPECT_FALSE(save.QueueUnlock("01_first", H("01_first")));

    for (int frame = 0; frame < 4; ++frame)
        save.UpdateUnlockQueue(1.0f, nullptr);
    EXPECT_TRUE(save.unlockQueue.empty());
    EXPECT_EQ(save.unlocked.size(), 2u);
}

TEST_F(SaveDataTest, QueuedRecordsAtOrAbove100SecondsWait)
{
    save.unlockQueue[H("held")] = UnlockRecord{"held", 100.0f};
    save.UpdateUnlockQueue(1.0f, nullptr);
    EXPECT_EQ(save.unlockQueue.at(H("held")).timer, 100.0f);
}

TEST_F(SaveDataTest, UnpostedBestsClearOnlyAfterThePointerStaysRightOfCentreForASecond)
{
    save.unpostedScores = {120, 0, 5, 0};
    g_globals.pointerX = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
        save.UpdateUnlockQueue(0.1f, nullptr);
    EXPECT_EQ(save.unpostedScores[0], 120);

    g_globals.pointerX = 10.0f;
    for (int frame = 0; frame < 5; ++frame)
        save.UpdateUnlockQueue(0.125f, nullptr);
    g_globals.pointerX = -1.0f;  // a gap restarts the hold
    save.UpdateUnlockQueue(0.125f, nullptr);
    g_globals.pointerX = 10.0f;
    for (int frame = 0; frame < 7; ++frame)
        save.UpdateUnlockQueue(0.125f, nullptr);
    EXPECT_EQ(save.unpostedScores[0], 120);
    save.UpdateUnlockQueue(0.125f, nullptr);
    EXPECT_EQ(save.unpostedScores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(SaveDataTest, ACopyIsDeepAndLeavesTheOriginalAlone)
{
    save.AddStat("games", H("games"), 3, true, false);
    save.savedWaves.push_back(WaveSnapshot{{SpawnerSnapshot{2, 0.5f}}, 1.0f, 4});
    SaveData copy(save);
    copy.AddStat("games", H("games"), 1, true, false);
    copy.savedWaves[0].spawners[0].toSpawn = 9;
    EXPECT_EQ(save.GetStatByName("games"), 3);
    EXPECT_EQ(save.savedWaves[0].spawners[0].toSpawn, 2);
}
