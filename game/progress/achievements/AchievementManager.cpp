#include "game/progress/achievements/AchievementManager.h"

#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

namespace {

SaveDataEvents::StatDelegate StatListener(AchievementManager* manager,
                                          void (AchievementManager::*handler)(std::uint32_t, std::int32_t))
{
    return SaveDataEvents::StatDelegate::Callee<AchievementManager>(manager, handler).ToDelegate();
}

}  // namespace

AchievementManager* AchievementManager::GetInstance()
{
    static AchievementManager manager;
    return &manager;
}

// The events outlive the manager: they are made during its construction at
// the latest, so they are destroyed after it.
AchievementManager::AchievementManager()
{
    SaveDataEvents& events = SaveData::Events();
    events.statChanged.Add(StatListener(this, &AchievementManager::OnStatChanged));
    events.statReviewed.Add(StatListener(this, &AchievementManager::OnStatReviewed));
    events.bannerDue.Add(
        SaveDataEvents::BannerDelegate::Callee<AchievementManager>(this, &AchievementManager::OnBannerDue)
            .ToDelegate());
}

AchievementManager::~AchievementManager()
{
    SaveDataEvents& events = SaveData::Events();
    events.statChanged.Remove(StatListener(this, &AchievementManager::OnStatChanged));
    events.statReviewed.Remove(StatListener(this, &AchievementManager::OnStatReviewed));
    events.bannerDue.Remove(
        SaveDataEvents::BannerDelegate::Callee<AchievementManager>(this, &AchievementManager::OnBannerDue)
            .ToDelegate());
}

void AchievementManager::OnStatChanged(std::uint32_t hash, std::int32_t value) { CheckStat(hash, value); }

// Every pending statistic achievement that has been reached, whatever the mode.
void AchievementManager::OnStatReviewed(std::uint32_t hash, std::int32_t value)
{
    const Achievement* achievement = FindStatAchievement(hash);
    if (achievement && value >= achievement->total)
        Unlock(achievement);
}

void AchievementManager::OnBannerDue(std::uint32_t hash, ControlList* controlList) { ShowBanner(hash, controlList); }

const Achievement* AchievementManager::FindStatAchievement(std::uint32_t) const { return nullptr; }

const Achievement* AchievementManager::CheckStat(std::uint32_t hash, std::int32_t value)
{
    const Achievement* achievement = FindStatAchievement(hash);
    if (!achievement || value < achievement->total)
        return nullptr;
    return Unlock(achievement) ? achievement : nullptr;
}

bool AchievementManager::Unlock(const Achievement* achievement)
{
    if (!achievement || !g_globals.saveData)
        return false;
    return g_globals.saveData->QueueUnlock(achievement->id.c_str(), achievement->idHash);
}

bool AchievementManager::ShowBanner(std::uint32_t, ControlList*) { return false; }
