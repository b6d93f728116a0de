/*
 * Turns points into score. AddScore runs them through one replaceable filter, keeps the total at 0
 * or above, takes back a miss when the score crosses a life step, and then raises the saved point
 * totals. The filter, the fruit streak and the hit listeners are function-local statics handed out
 * by reference, so callers share one instance built on first use.
 */
#include "game/play/slicing/Scoring.h"

#include "engine/core/NameHash.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/services/GameCues.h"
#include "game/play/services/PlayServices.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

namespace {

// The hash alone finds the entry; name is stored when the entry is first made and ignored
// afterwards.
int RaiseStat(StatMap& map, const char* name, std::uint32_t hash, int delta)
{
    auto found = map.find(hash);
    if (found == map.end())
        found = map.emplace(hash, StatEntry{name, 0}).first;
    found->second.value += delta;
    return found->second.value;
}

}  // namespace

ScoreFilter& GetScoreFilter()
{
    static ScoreFilter filter = MakeDefaultScoreFilter();
    return filter;
}

int DefaultScoreFilter(int points)
{
    if (g_globals.gameMode != GameMode::ARCADE)
        return points;
    PowerService& powers = GetPowerService();
    // Gains and losses have separate factors; 0 points take the loss path.
    if (points > 0)
        return points * powers.GainMultiplier() * powers.GainFactor();
    return points * powers.LossMultiplier() * powers.LossFactor();
}

ScoreFilter MakeDefaultScoreFilter() { return ScoreFilter(&DefaultScoreFilter); }

void SetScoreFilter(ScoreFilter filter)
{
    if (filter.IsEmpty())
        filter = MakeDefaultScoreFilter();
    GetScoreFilter() = filter;
}

void AddScore(int points, int group, bool countStats, bool)
{
    const int old = g_globals.score;
    g_globals.score += GetScoreFilter().Invoke(points);
    if (g_globals.score < 0)
        g_globals.score = 0;
    // A step of 0 or less would divide by zero: it grants no lives.
    const int step = GetCriticalSettings().newLifeAt;
    // Integer division counts the steps passed. With a step of 100, going from 95 to 205 passes
    // two, yet a single miss is taken back.
    if (step > 0 && old / step < g_globals.score / step && g_globals.misses > 0) {
        --g_globals.misses;
        PlayGameCue("extra-life");
    }
    // The statistics take the points as passed in, not the filtered amount added to the score.
    if (points > 0 && countStats && group <= 1) {
        static const std::uint32_t allHash = HashNameLower("all");
        g_globals.allPointsCopy = RaiseSecondaryStat("all", allHash, points);
        if (g_globals.upsideDown && g_globals.saveData != nullptr) {
            static const std::uint32_t upsideDownHash = HashNameLower("upside_down_points");
            g_globals.saveData->AddStat("upside_down_points", upsideDownHash, points, false, true);
        }
    }
}

FruitStreak& GetFruitStreak()
{
    static FruitStreak streak;
    return streak;
}

Brimsel::DelegateList<FruitHitListener>& GetFruitHitListeners()
{
    static Brimsel::DelegateList<FruitHitListener> listeners;
    return listeners;
}

int RaisePrimaryStat(const char* name, std::uint32_t hash, int delta)
{
    return g_globals.saveData != nullptr ? RaiseStat(g_globals.saveData->primaryStats, name, hash, delta) : 0;
}

int RaiseSecondaryStat(const char* name, std::uint32_t hash, int delta)
{
    return g_globals.saveData != nullptr ? RaiseStat(g_globals.saveData->secondaryStats, name, hash, delta) : 0;
}
