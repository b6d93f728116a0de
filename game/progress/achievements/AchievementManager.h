#pragma once

#include <cstdint>
#include <string>

class ControlList;

// One earnable achievement; only what the statistics checks read so far.
struct Achievement {
    std::string id;
    std::uint32_t idHash = 0;
    std::int32_t total = 0;
};

// Decides when an achievement is earned and hands it to the save record's
// unlock queue. No achievement list is loaded yet, so it holds none and
// every check unlocks nothing.
class AchievementManager {
public:
    // Made on first use; from then on it listens to the save record's events.
    static AchievementManager* GetInstance();

    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // Unlocks the statistic-keyed achievement under hash when value has
    // reached its total; returns it, else null.
    const Achievement* CheckStat(std::uint32_t hash, std::int32_t value);
    // The statistic-keyed achievement under hash still to be earned, or null.
    const Achievement* FindStatAchievement(std::uint32_t hash) const;
    // Queues the achievement's banner; false when it was queued or unlocked
    // before.
    bool Unlock(const Achievement* achievement);
    // Puts the unlock banner of hash on screen; false for an unknown hash.
    bool ShowBanner(std::uint32_t hash, ControlList* controlList);

private:
    AchievementManager();
    ~AchievementManager();

    // Adds the handlers below to the save record's events, or takes them off.
    void Listen(bool listening);
    // The save record's events; results are not wanted there.
    void OnStatChanged(std::uint32_t hash, std::int32_t value);
    void OnStatReviewed(std::uint32_t hash, std::int32_t value);
    void OnBannerDue(std::uint32_t hash, ControlList* controlList);
};
