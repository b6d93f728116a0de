/*
 * Keeps the rules of the progress record: statistics, day streaks, wave counts and unlock banners.
 * Statistics live in two maps keyed by name hash, and the day streaks are statistics too, paired
 * with the day of each mode's last game. Changes made with AddStat can be announced through the
 * shared Events. An unlock waits in unlockQueue, where UpdateUnlockQueue runs its timer down and
 * then moves it to unlocked.
 */
#include "game/progress/save/SaveData.h"

#include "engine/core/NameHash.h"
#include "engine/core/ScalarMath.h"
#include "game/progress/save/DayNumber.h"
#include "game/progress/save/ModeKeys.h"
#include "game/progress/save/VersionNumber.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameMode.h"
#include "game/shared/GameQueries.h"

namespace {

std::uint32_t DayStreakHash(int gameMode) { return HashNameLower(ModeKey("", gameMode, "_days").c_str()); }

// Banners start from a record whose timer crosses this mark.
constexpr float kBannerMark = 2.89f;

}  // namespace

void SaveData::AgeWaveCounts()
{
    for (auto& counts : waveCounts) {
        for (auto& [wave, games] : counts) {
            // A count of 2 goes to 1, 0 and then -1, where it stays; the entry itself is kept.
            if (games >= 0)
                --games;
        }
    }
}

void SaveData::CountDayStreak(std::int32_t gameMode, std::int32_t today)
{
    // Checked first, because the mode indexes both the day array and the name table.
    if (gameMode < 0 || gameMode >= kSaveModeCount)
        return;
    std::int32_t& last = dayOfLastGame[static_cast<std::size_t>(gameMode)];
    const std::string name = ModeKey("", gameMode, "_days");
    const std::uint32_t hash = HashNameLower(name.c_str());
    const std::int32_t streak = GetStat(hash);
    // With last at 45000 and a streak of 3, today = 45001 gives 4, 45000 keeps 3 and 45003 starts
    // again at 1. A streak of 0 also takes this branch, so the first game counts even when last is
    // already today.
    if (last == today - 1 || streak == 0)
        AddStat(name.c_str(), hash, 1, true, true);
    else if (last != today)
        SetStat(name.c_str(), 1);
    last = today;
}

void SaveData::PruneDayStreaks(std::int32_t today)
{
    for (int m = 0; m < kSaveModeCount; ++m) {
        const std::int32_t last = dayOfLastGame[static_cast<std::size_t>(m)];
        // Yesterday still counts, since a game today can extend that streak. An erased streak
        // reads 0, so the next game starts it at 1.
        if (last != today && last != today - 1)
            EraseStat(DayStreakHash(m));
    }
}

void SaveData::PruneDayStreaks() { PruneDayStreaks(TodayDayNumber()); }

bool SaveData::HasZenStreakToday(std::int32_t today) const
{
    return dayOfLastGame[GameMode::ZEN] == today && GetStat(DayStreakHash(GameMode::ZEN)) > 0;
}

bool SaveData::HasZenStreakToday() const { return HasZenStreakToday(TodayDayNumber()); }

std::int32_t SaveData::GetUnlockState(std::uint32_t hash) const
{
    if (unlockQueue.count(hash))
        return 2;
    return unlocked.count(hash) ? 1 : 0;
}

void SaveData::SetVersion(const char* text) { version = ParseVersionNumber(text); }

std::int32_t SaveData::AddStat(const char* name, std::uint32_t hash, std::int32_t delta, bool useSecondary, bool notify)
{
    StatMap& stats = useSecondary ? secondaryStats : primaryStats;
    std::int32_t value = 0;
    if (auto found = stats.find(hash); found != stats.end()) {
        // Added in 64 bits and then clamped, so a total at the limit stays there instead of
        // wrapping.
        found->second.value = SaturateToInt32(static_cast<std::int64_t>(found->second.value) + delta);
        value = found->second.value;
    } else {
        const std::string text = name ? name : "";
        // The hash covers the whole name, so a cut name would be written under
        // a name that no longer matches it.
        if (text.size() <= kMaxStatNameLength) {
            stats.emplace(hash, StatEntry{text, delta});
            value = delta;
        }
    }
    // Subscribers are told even when the name was too long to store; they then get 0.
    if (notify)
        Events().statChanged.Invoke(hash, value);
    return value;
}

std::int32_t SaveData::GetStat(std::uint32_t hash) const
{
    if (auto found = primaryStats.find(hash); found != primaryStats.end())
        return found->second.value;
    if (auto found = secondaryStats.find(hash); found != secondaryStats.end())
        return found->second.value;
    return 0;
}

std::int32_t SaveData::GetStatByName(const char* name) const { return GetStat(HashNameLower(name ? name : "")); }

std::int32_t SaveData::SetStat(const char* name, std::int32_t value)
{
    const std::uint32_t hash = HashNameLower(name ? name : "");
    const std::int32_t old = GetStat(hash);
    // Stored as a difference: a lifetime value of 7 set to 1 becomes an add of -6, which also
    // notifies subscribers.
    AddStat(name, hash, SaturateToInt32(static_cast<std::int64_t>(value) - old), true, true);
    return old;
}

void SaveData::EraseStat(std::uint32_t hash)
{
    // Both maps, because GetStat would otherwise find the entry left in the other one.
    primaryStats.erase(hash);
    secondaryStats.erase(hash);
}

void SaveData::CheckStatAchievements()
{
    SaveDataEvents& events = Events();
    // A statistic held in both maps is offered twice, lifetime value first.
    for (const StatMap* stats : {&secondaryStats, &primaryStats}) {
        // Unlocking queues a banner, which leaves the statistics as they are.
        for (const auto& [hash, entry] : *stats)
            events.statReviewed.Invoke(hash, entry.value);
    }
}

bool SaveData::QueueUnlock(const char* name, std::uint32_t hash)
{
    if (GetUnlockState(hash) != 0)
        return false;
    const std::string text = name ? name : "";
    if (text.size() > kMaxUnlockNameLength)
        return false;
    // A record queued alone starts just above kBannerMark, so its banner is due about 0.01 s into
    // its run; one that starts at 3.0 takes about 0.11 s.
    unlockQueue.emplace(hash, UnlockRecord{text, unlockQueue.empty() ? 2.9f : 3.0f});
    return true;
}

void SaveData::UpdateUnlockQueue(float dt, ControlList* controlList)
{
    auto running = unlockQueue.end();
    for (auto it = unlockQueue.begin(); it != unlockQueue.end(); ++it) {
        // Only the chosen record's timer falls, which keeps it the smallest on the following
        // calls. Timers of 100 or more are not picked.
        if (it->second.timer < 100.0f && (running == unlockQueue.end() || it->second.timer < running->second.timer))
            running = it;
    }
    if (running != unlockQueue.end()) {
        // The old value is kept to see the timer cross the mark, so the banner is raised once and
        // not on each later call. The record is used again after the event, so a handler must not
        // remove it.
        const float old = running->second.timer;
        running->second.timer -= dt;
        // Items would become owned here too; no item list is loaded yet.
        if (old >= kBannerMark && running->second.timer < kBannerMark)
            Events().bannerDue.Invoke(running->first, controlList);
        if (running->second.timer <= 0.0f) {
            unlocked[running->first] = running->second;
            unlockQueue.erase(running);
        }
    }

    // Holding the pointer right of centre for a second clears the unposted
    // best scores; nothing is ever posted on this platform.
    if (IsPointerRightOfCentre()) {
        // The hold stops counting at one second, so the scores are cleared once until the pointer
        // leaves and comes back.
        if (m_unpostedHold < 1.0f) {
            m_unpostedHold += dt;
            if (m_unpostedHold >= 1.0f) {
                for (std::int32_t& unposted : unpostedScores) {
                    if (unposted > 0)
                        unposted = 0;
                }
            }
        }
    } else {
        m_unpostedHold = 0.0f;
    }
}

SaveDataEvents& SaveData::Events()
{
    static SaveDataEvents events;
    return events;
}

std::int32_t GetStatValue(std::uint32_t hash)
{
    static const std::uint32_t scoreHash = HashNameLower("score");
    // The running score is kept in the globals, so it is answered before any map lookup. Other
    // names read 0 while there is no live record.
    if (hash == scoreHash)
        return g_globals.score;
    return g_globals.saveData ? g_globals.saveData->GetStat(hash) : 0;
}
