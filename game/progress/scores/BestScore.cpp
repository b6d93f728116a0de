/*
 * Reads and raises the current mode's entry in the save record's high scores, after one shared
 * check that a record exists and the mode is a valid index.
 */
#include "game/progress/scores/BestScore.h"

#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

namespace {

bool HasModeBest() { return g_globals.saveData && g_globals.gameMode >= 0 && g_globals.gameMode < kSaveModeCount; }

}  // namespace

bool UpdateBestScore(std::int32_t score)
{
    if (!HasModeBest())
        return false;
    std::int32_t& best = g_globals.saveData->modeHighScores[static_cast<std::size_t>(g_globals.gameMode)];
    // An equal score is not a new best.
    if (best >= score)
        return false;
    best = score;
    return true;
}

std::int32_t GetBestScore()
{
    if (!HasModeBest())
        return 0;
    return g_globals.saveData->modeHighScores[static_cast<std::size_t>(g_globals.gameMode)];
}
