#pragma once

#include "game/progress/achievements/Achievement.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

class ControlList;
class TiXmlElement;
class UnlockBannerMaker;

// Owns the achievements of "xml/achievementList.xml" and decides when one is
// earned: the game's events call its checks, and an earned one goes to the
// save record's unlock queue, whose banner it shows later.
class AchievementManager {
public:
    static constexpr const char* kFileName = "xml/achievementList.xml";

    // Made on first use; from then on it listens to the save record's events.
    static AchievementManager* GetInstance();

    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // Reads the achievement list; a missing or malformed one leaves none.
    void Load();
    // Drops every achievement and the banner pictures.
    void Clear();

    // The interface's banner; without one, banners are not shown.
    void SetBannerMaker(UnlockBannerMaker* maker) { m_bannerMaker = maker; }

    // Queues the achievement's banner and stops checking it; false when it
    // is null or was queued or unlocked before.
    bool Unlock(Achievement* achievement);
    bool IsLocked(const Achievement& achievement) const;
    bool HasAchievement(std::uint32_t hash) const { return m_byId.count(hash) != 0; }
    const Achievement* Find(std::uint32_t hash) const;
    // Puts the banner of hash on screen; false for a hash not in the list.
    bool ShowBanner(std::uint32_t hash, ControlList* controlList);

    // The checks; each unlocks what qualifies and says whether it did.
    // CheckStat returns the statistic's achievement when it qualifies.
    Achievement* CheckStat(std::uint32_t hash, std::int32_t value);
    bool CheckScore(std::int32_t score);
    bool CheckScoreUnsullied(std::int32_t score);
    bool CheckTotal(std::int32_t points);
    bool CheckEndScore(std::int32_t score, std::int32_t best);
    // runLength is the number of slices of one fruit kind in a row, ending
    // with this fruit; the game play counts it.
    bool CheckConsecutive(std::uint32_t fruitHash, std::int32_t runLength);
    // The combo's fruit by the hashes of their names.
    bool CheckCombo(std::int32_t count, std::span<const std::uint32_t> fruitHashes);
    bool CheckComboStar(std::int32_t count, std::uint32_t key);
    bool CheckSpecificOrder(std::uint32_t fruitHash);
    bool CheckBonusAchieved(std::uint32_t key);

    // The combo-star kinds of ZEN, by index.
    static const char* ComboStarKind(int index);

    // Achievement ids in file order (the achievements screen walks them).
    const std::vector<std::uint32_t>& GetIds() const { return m_ids; }

private:
    using TypeMap = std::map<std::int32_t, Achievement*>;

    AchievementManager();
    ~AchievementManager();

    void ParseAchievement(const TiXmlElement& element);
    TypeMap& MapOf(AchievementType type) { return m_byType[static_cast<std::size_t>(type)]; }
    // Every achievement of a type that qualifies is unlocked.
    template <class Qualifies>
    bool UnlockEvery(AchievementType type, Qualifies qualifies);

    // Adds the handlers below to the save record's events, or takes them off.
    void Listen(bool listening);
    void OnStatChanged(std::uint32_t hash, std::int32_t value);
    void OnStatReviewed(std::uint32_t hash, std::int32_t value);
    void OnBannerDue(std::uint32_t hash, ControlList* controlList);
    // The network's achievement reports; none arrive on this platform.
    void OnNetworkAchievement(const char* id, float percent, bool showBanner);

    std::map<std::uint32_t, std::unique_ptr<Achievement>> m_byId;
    std::array<TypeMap, kAchievementTypeCount> m_byType;
    std::vector<std::uint32_t> m_ids;
    UnlockBannerMaker* m_bannerMaker = nullptr;
};
