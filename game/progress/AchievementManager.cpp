/*
 * Holds one shared manager whose statistic lookup, banner and bonus calls answer that there is
 * nothing; Unlock alone reaches the save record.
 */
#include "game/progress/AchievementManager.h"

#include "game/app/GameGlobals.h"
#include "game/progress/SaveData.h"

AchievementManager* AchievementManager::GetInstance()
{
    static AchievementManager manager;
    return &manager;
}

const Achievement* AchievementManager::FindStatAchievement(std::uint32_t) const { return nullptr; }

const Achievement* AchievementManager::CheckStat(std::uint32_t hash, std::int32_t value)
{
    const Achievement* achievement = FindStatAchievement(hash);
    if (!achievement || value < achievement->total)
        return nullptr;
    return Unlock(achievement) ? achievement : nullptr;
}

// Without an achievement or a save record the result is false; otherwise the answer of QueueUnlock
// is passed on.
bool AchievementManager::Unlock(const Achievement* achievement)
{
    if (!achievement || !g_globals.saveData)
        return false;
    return g_globals.saveData->QueueUnlock(achievement->id.c_str(), achievement->idHash);
}

bool AchievementManager::ShowBanner(std::uint32_t, ControlList*) { return false; }

bool AchievementManager::CheckBonusAchieved(std::uint32_t) { return false; }
