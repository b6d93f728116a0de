/*
 * Exercises the save record in memory: statistics, wave counts, day streaks, the unlock queue and
 * the events that report changes. Statistics live in two maps, one for the current game and one
 * for the lifetime, and AddStat's two flags choose the lifetime map and a notification. An unlock
 * goes from QueueUnlock through UpdateUnlockQueue, which runs its timer down, into the unlocked
 * list. The fixture clears the shared g_globals and points it at its own record, while
 * SaveEventLog subscribes to the static events and writes down what arrives.
 */
#include "game/progress/save/SaveData.h"

#include "engine/core/NameHash.h"
#include "game/progress/save/DayNumber.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::uint32_t H(const char* name) { return HashNameLower(name); }

// Listens to the save record's events for one scope and notes each as
// "changed 5", "reviewed 7" or "banner" with the statistic's value.
class SaveEventLog {
public:
    SaveEventLog()
    {
        // The events belong to SaveData as a whole, not to one record, so they outlive the log,
        // and the log has to unsubscribe before it goes away.
        SaveDataEvents& events = SaveData::Events();
        events.statChanged.Add(Stat(&SaveEventLog::OnChanged));
        events.statReviewed.Add(Stat(&SaveEventLog::OnReviewed));
        events.bannerDue.Add(Banner());
    }
    ~SaveEventLog()
    {
        SaveDataEvents& events = SaveData::Events();
        // Removal passes newly built delegates, which works only if two with the same object and
        // handler count as equal.
        events.statChanged.Remove(Stat(&SaveEventLog::OnChanged));
        events.statReviewed.Remove(Stat(&SaveEventLog::OnReviewed));
        events.bannerDue.Remove(Banner());
    }
    SaveEventLog(const SaveEventLog&) = delete;
    SaveEventLog& operator=(const SaveEventLog&) = delete;

    std::vector<std::string> m_entries;
    // Runs alongside m_entries: the hash at an index belongs to the entry at that index, because
    // Note appends to both.
    std::vector<std::uint32_t> m_hashes;

private:
    SaveDataEvents::StatDelegate Stat(void (SaveEventLog::*handler)(std::uint32_t, std::int32_t))
    {
        return SaveDataEvents::StatDelegate::Callee<SaveEventLog>(this, handler).ToDelegate();
    }
    SaveDataEvents::BannerDelegate Banner()
    {
        return SaveDataEvents::BannerDelegate::Callee<SaveEventLog>(this, &SaveEventLog::OnBanner).ToDelegate();
    }
    void OnChanged(std::uint32_t hash, std::int32_t value) { Note("changed", hash, value); }
    void OnReviewed(std::uint32_t hash, std::int32_t value) { Note("reviewed", hash, value); }
    void OnBanner(std::uint32_t hash, ControlList*) { Note("banner", hash, 0); }
    void Note(const char* what, std::uint32_t hash, std::int32_t value)
    {
        m_entries.push_back(std::string(what) + " " + std::to_string(value));
        m_hashes.push_back(hash);
    }
};

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGameGlobals();
        g_globals.saveData = &m_save;
    }

    // Built before SetUp runs, so it takes g_globals before they are cleared.
    const ScopedValue<GameGlobals> m_globals{g_globals};
    SaveData m_save;
};

}  // namespace

TEST_F(SaveDataTest, DefaultsAreThoseOfAFreshPlayer)
{
    EXPECT_EQ(m_save.sfxVolume, 50);
    EXPECT_EQ(m_save.musicVolume, 40);
    EXPECT_EQ(m_save.criticalChance, 70);
    EXPECT_EQ(m_save.timer, -1.0f);
    EXPECT_EQ(m_save.consecutiveType, -1);
    EXPECT_EQ(m_save.shakeMaxTime, 1.0f);
    EXPECT_EQ(m_save.globalWaveDt, 1.0f);
    EXPECT_EQ(m_save.goTransition, -1.0f);
    EXPECT_TRUE(m_save.typesToPickFrom.Empty());
    EXPECT_EQ(m_save.bestCombo.values[10], -1);
    EXPECT_EQ(m_save.version, 0);
}

TEST_F(SaveDataTest, StatisticsReadPrimaryFirstAndSetWritesTheDifferenceToTheLifetimeMap)
{
    EXPECT_EQ(m_save.GetStatByName("apple"), 0);
    EXPECT_EQ(m_save.AddStat("apple", H("apple"), 2, false, false), 2);
    EXPECT_EQ(m_save.AddStat("apple", H("apple"), 3, false, true), 5);
    // The lifetime total of 7 is separate from the game's 5, and a read returns the 5.
    EXPECT_EQ(m_save.AddStat("apple", H("apple"), 7, true, false), 7);
    EXPECT_EQ(m_save.GetStat(H("apple")), 5);

    // Only in the primary map: the difference lands in the lifetime map, so
    // the primary value keeps being the one read.
    EXPECT_EQ(m_save.AddStat("kiwi", H("kiwi"), 4, false, false), 4);
    // 10 - 4 = 6 goes to the lifetime map. The return value is what a read now gives, still 4.
    EXPECT_EQ(m_save.SetStat("kiwi", 10), 4);
    EXPECT_EQ(m_save.secondaryStats.at(H("kiwi")).value, 6);
    EXPECT_EQ(m_save.GetStat(H("kiwi")), 4);

    // Erasing clears the name from both maps and ignores a name that is in neither.
    m_save.EraseStat(H("apple"));
    m_save.EraseStat(H("absent"));
    EXPECT_EQ(m_save.GetStat(H("apple")), 0);
    EXPECT_FALSE(m_save.secondaryStats.count(H("apple")));
}

TEST_F(SaveDataTest, StatisticsSaturateAndRefuseNamesTooLongToKeep)
{
    m_save.AddStat("all", H("all"), INT32_MAX - 1, true, false);
    EXPECT_EQ(m_save.AddStat("all", H("all"), 5, true, false), INT32_MAX);
    // The sum starts from the capped value: 2147483647 - 2147483648 = -1.
    EXPECT_EQ(m_save.AddStat("all", H("all"), INT32_MIN, true, false), -1);

    const std::string longest(kMaxStatNameLength, 'a');
    const std::string tooLong(kMaxStatNameLength + 1, 'a');
    m_save.AddStat(longest.c_str(), H(longest.c_str()), 1, false, false);
    // One character over the limit is enough for the statistic to be refused; the one at the limit
    // is kept.
    m_save.AddStat(tooLong.c_str(), H(tooLong.c_str()), 1, false, false);
    EXPECT_EQ(m_save.GetStatByName(longest.c_str()), 1);
    EXPECT_EQ(m_save.GetStatByName(tooLong.c_str()), 0);
}

TEST_F(SaveDataTest, GetStatValueReadsTheRunningScoreForScore)
{
    // The 321 must win over the stored 5: for this name the running score is read, not the record.
    // Other names give 0 when there is no record.
    g_globals.score = 321;
    m_save.AddStat("score", H("score"), 5, false, false);
    m_save.AddStat("games", H("games"), 9, true, false);
    EXPECT_EQ(GetStatValue(H("score")), 321);
    EXPECT_EQ(GetStatValue(H("games")), 9);
    g_globals.saveData = nullptr;
    EXPECT_EQ(GetStatValue(H("games")), 0);
}

TEST_F(SaveDataTest, AgeingLowersEveryCountedWaveOnceAndLeavesFreeOnes)
{
    // A count of 0 drops to -1, which marks a free wave and is not lowered further.
    m_save.waveCounts[0] = {{0, 0}, {1, 3}, {2, -1}};
    m_save.waveCounts[3] = {{7, 1}};
    m_save.AgeWaveCounts();
    EXPECT_EQ(m_save.waveCounts[0], (std::map<std::int32_t, std::int32_t>{{0, -1}, {1, 2}, {2, -1}}));
    EXPECT_EQ(m_save.waveCounts[3].at(7), 0);
}

TEST_F(SaveDataTest, DayStreaksLapseAfterASkippedDay)
{
    const std::int32_t today = 46000;
    // In mode order: played today, yesterday, two days ago and today.
    m_save.dayOfLastGame = {today, today - 1, today - 2, today};
    for (const char* name : {"CLASSIC_days", "CASINO_days", "ARCADE_days", "ZEN_days"}) {
        // With 3 in the lifetime map and 1 in the game's, a kept streak reads 1, and a lapsed one
        // has to leave both maps.
        m_save.AddStat(name, H(name), 3, true, false);
        m_save.AddStat(name, H(name), 1, false, false);
    }
    EXPECT_TRUE(m_save.HasZenStreakToday(today));
    // A streak last played yesterday survives pruning but does not count as today's.
    EXPECT_FALSE(m_save.HasZenStreakToday(today + 1));

    m_save.PruneDayStreaks(today);
    EXPECT_EQ(m_save.GetStatByName("CLASSIC_days"), 1);
    EXPECT_EQ(m_save.GetStatByName("CASINO_days"), 1);
    EXPECT_FALSE(m_save.primaryStats.count(H("ARCADE_days")));
    EXPECT_FALSE(m_save.secondaryStats.count(H("ARCADE_days")));
    EXPECT_EQ(m_save.GetStatByName("ZEN_days"), 1);
}

TEST_F(SaveDataTest, DayStreaksRunAcrossTheYearBoundary)
{
    const auto day = [](int year, int yday) {
        std::tm date{};
        date.tm_year = year - 1900;
        date.tm_yday = yday;
        return DayNumberOf(date);
    };
    struct Case {
        const char* what;
        std::int32_t lastDay;
        std::int32_t streak;
        std::int32_t today;
        std::int32_t expected;
    };
    // Year days start at 0, so 364 is 31 December in 2026 but 30 December in the leap year 2024.
    // From day 363 of 2026 to day 0 of 2027 is a step of two, which starts the streak again at 1.
    const Case cases[] = {
        {"31 December to 1 January", day(2026, 364), 4, day(2027, 0), 5},
        {"into the last day of a leap year", day(2024, 364), 4, day(2024, 365), 5},
        // The last day of a leap year and the next first share a number: a
        // game on each counts as two games on one day.
        {"out of the last day of a leap year", day(2024, 365), 5, day(2025, 0), 5},
        {"a day skipped over new year", day(2026, 363), 4, day(2027, 0), 1},
        {"the same day", day(2027, 0), 4, day(2027, 0), 4},
        {"a first game", 0, 0, day(2027, 3), 1},
    };
    for (const Case& c : cases) {
        SaveData save;
        save.dayOfLastGame[GameMode::ZEN] = c.lastDay;
        if (c.streak > 0)
            save.AddStat("ZEN_days", H("ZEN_days"), c.streak, true, false);
        save.CountDayStreak(GameMode::ZEN, c.today);
        EXPECT_EQ(save.GetStatByName("ZEN_days"), c.expected) << c.what;
        EXPECT_EQ(save.dayOfLastGame[GameMode::ZEN], c.today) << c.what;
        // Counting made today the last day played, so the streak lasts through tomorrow and goes
        // the day after.
        save.PruneDayStreaks(c.today + 1);
        EXPECT_EQ(save.GetStatByName("ZEN_days"), c.expected) << c.what;  // played yesterday: kept
        save.PruneDayStreaks(c.today + 2);
        EXPECT_EQ(save.GetStatByName("ZEN_days"), 0) << c.what;
    }
}

TEST_F(SaveDataTest, UnlocksQueueOnceAndBannersFollowOneAnother)
{
    EXPECT_TRUE(m_save.QueueUnlock("01_first", H("01_first")));
    EXPECT_TRUE(m_save.QueueUnlock("02_second", H("02_second")));
    EXPECT_FALSE(m_save.QueueUnlock("01_first", H("01_first")));
    EXPECT_EQ(m_save.unlockQueue.at(H("01_first")).timer, 2.9f);
    EXPECT_EQ(m_save.unlockQueue.at(H("02_second")).timer, 3.0f);
    // State 2 is queued, state 1 is unlocked.
    EXPECT_EQ(m_save.GetUnlockState(H("01_first")), 2);

    // Only the record with the smallest timer runs.
    m_save.UpdateUnlockQueue(1.0f, nullptr);
    EXPECT_FLOAT_EQ(m_save.unlockQueue.at(H("01_first")).timer, 1.9f);
    EXPECT_EQ(m_save.unlockQueue.at(H("02_second")).timer, 3.0f);
    // 1.9 - 2.0 falls below zero, so the record moves to the unlocked list, from where it still
    // blocks a second queueing.
    m_save.UpdateUnlockQueue(2.0f, nullptr);
    EXPECT_EQ(m_save.GetUnlockState(H("01_first")), 1);
    EXPECT_EQ(m_save.unlockQueue.size(), 1u);
    EXPECT_FALSE(m_save.QueueUnlock("01_first", H("01_first")));

    // Three seconds bring the second timer to 0; the fourth frame takes it below.
    for (int frame = 0; frame < 4; ++frame)
        m_save.UpdateUnlockQueue(1.0f, nullptr);
    EXPECT_TRUE(m_save.unlockQueue.empty());
    EXPECT_EQ(m_save.unlocked.size(), 2u);
}

TEST_F(SaveDataTest, QueuedRecordsAtOrAbove100SecondsWait)
{
    m_save.unlockQueue[H("held")] = UnlockRecord{"held", 100.0f};
    // A timer of exactly 100 already waits, so the update must not touch it.
    m_save.UpdateUnlockQueue(1.0f, nullptr);
    EXPECT_EQ(m_save.unlockQueue.at(H("held")).timer, 100.0f);
}

TEST_F(SaveDataTest, UnpostedBestsClearOnlyAfterThePointerStaysRightOfCentreForASecond)
{
    m_save.unpostedScores = {120, 0, 5, 0};
    // 0 is the centre and does not count as right of it, even over 10 seconds.
    g_globals.pointerX = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
        m_save.UpdateUnlockQueue(0.1f, nullptr);
    EXPECT_EQ(m_save.unpostedScores[0], 120);

    g_globals.pointerX = 10.0f;
    // These 5 * 0.125 = 0.625 seconds are lost through the gap. Seven more frames give 0.875 and
    // the eighth exactly 1.0, since 0.125 has no rounding error in binary.
    for (int frame = 0; frame < 5; ++frame)
        m_save.UpdateUnlockQueue(0.125f, nullptr);
    g_globals.pointerX = -1.0f;  // a gap restarts the hold
    m_save.UpdateUnlockQueue(0.125f, nullptr);
    g_globals.pointerX = 10.0f;
    for (int frame = 0; frame < 7; ++frame)
        m_save.UpdateUnlockQueue(0.125f, nullptr);
    EXPECT_EQ(m_save.unpostedScores[0], 120);
    m_save.UpdateUnlockQueue(0.125f, nullptr);
    EXPECT_EQ(m_save.unpostedScores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(SaveDataTest, ACopyIsDeepAndLeavesTheOriginalAlone)
{
    m_save.AddStat("games", H("games"), 3, true, false);
    m_save.savedWaves.push_back(WaveSnapshot{{SpawnerSnapshot{2, 0.5f}}, 1.0f, 4});
    SaveData copy(m_save);
    // Both changes go to the copy, a statistic and a spawner nested two vectors deep, and neither
    // may reach the original.
    copy.AddStat("games", H("games"), 1, true, false);
    copy.savedWaves[0].spawners[0].toSpawn = 9;
    EXPECT_EQ(m_save.GetStatByName("games"), 3);
    EXPECT_EQ(m_save.savedWaves[0].spawners[0].toSpawn, 2);
}

TEST_F(SaveDataTest, NotifyingStatisticsReportTheNewValueEvenWhenUnchanged)
{
    SaveEventLog log;
    m_save.AddStat("apple", H("apple"), 2, false, false);
    m_save.AddStat("apple", H("apple"), 3, false, true);
    // Adding 0 still notifies, with the total of 5 again; the first call, without the flag, leaves
    // no entry.
    m_save.AddStat("apple", H("apple"), 0, false, true);
    m_save.SetStat("kiwi", 4);  // through the lifetime map, always notifying
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"changed 5", "changed 5", "changed 4"}));
    EXPECT_EQ(log.m_hashes, (std::vector<std::uint32_t>{H("apple"), H("apple"), H("kiwi")}));
}

TEST_F(SaveDataTest, ReviewOffersTheLifetimeStatisticsFirstThenThoseOfTheGame)
{
    // Added before the log exists and without notification, so only the review can produce
    // entries.
    m_save.AddStat("games", H("games"), 7, true, false);
    m_save.AddStat("apple", H("apple"), 2, false, false);
    SaveEventLog log;
    m_save.CheckStatAchievements();
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"reviewed 7", "reviewed 2"}));
    EXPECT_EQ(log.m_hashes, (std::vector<std::uint32_t>{H("games"), H("apple")}));
}

TEST_F(SaveDataTest, ABannerIsDueOnceWhenItsRecordCrossesTheMark)
{
    SaveEventLog log;
    m_save.QueueUnlock("01_first", H("01_first"));  // 2.9 s
    m_save.UpdateUnlockQueue(0.005f, nullptr);  // 2.895: not yet
    EXPECT_TRUE(log.m_entries.empty());
    // Now 2.885 and then 1.885 seconds remain; together the two updates may raise only one banner.
    m_save.UpdateUnlockQueue(0.01f, nullptr);
    m_save.UpdateUnlockQueue(1.0f, nullptr);
    EXPECT_EQ(log.m_entries, std::vector<std::string>{"banner 0"});
    EXPECT_EQ(log.m_hashes, std::vector<std::uint32_t>{H("01_first")});
}
