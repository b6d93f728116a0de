#include "game/progress/achievements/AchievementManager.h"

#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

namespace {

template <class DelegateType, class Method>
void Connect(Brimsel::DelegateList<DelegateType>& event, AchievementManager* manager, Method handler, bool connected)
{
    const DelegateType listener =
        typename DelegateType::template Callee<AchievementManager>(manager, handler).ToDelegate();
    if (connected)
        event.Add(listener);
    else
        event.Remove(listener);
}

}  // namespace

AchievementManager* AchievementManager::GetInstance()
{
    static AchievementManager manager;
    return &manager;
}

// The events outlive the manager: they are made during its construction at
// the latest, so they are destroyed after it.
AchievementManager::AchievementManager() { Listen(true); }

AchievementManager::~AchievementManager() { Listen(false); }

void AchievementManager::Listen(bool listening)
{
    SaveDataEvents& events = SaveData::Events();
    Connect(events.statChanged, this, &AchievementManager::OnStatChanged, listening);
    Connect(events.statReviewed, this, &AchievementManager::OnStatReviewed, listening);
    Connect(events.bannerDue, this, &AchievementManager::OnBannerDue, listening);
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
