#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "game/progress/awards/BonusAward.h"

#include <cstdint>
#include <vector>

class TiXmlElement;

// Whoever shows the earned awards (the arcade bonus screen): one line each.
class BonusLineTarget {
public:
    virtual ~BonusLineTarget() = default;
    virtual void AddBonusLine(const char* text, std::uint32_t argb, const Brimsel::SmartPtr<Brimsel::Texture>& texture,
                              std::int32_t points) = 0;
};

// The ARCADE bonus awards of "xml/bonusAwards.xml": up to three point
// bonuses earned by the statistics of a finished game, and the bonus points
// of combos.
class BonusAwardManager {
public:
    static constexpr const char* kFileName = "xml/bonusAwards.xml";
    static constexpr std::size_t kMaxEarned = 3;

    static BonusAwardManager* GetInstance();

    // Reads the awards; a missing or malformed file leaves none.
    void Load();
    // Chooses the best award of each type, keeps the three highest and, with
    // a target, hands it their lines in ascending points.
    void Evaluate(BonusLineTarget* target);
    // Unlocks the achievements that the awards of this game name.
    void UnlockAchievements();
    void ClearEarned() { m_earned.clear(); }
    // Adds the bonus of a combo of count fruit to "combo_bonus" and raises
    // "best_combo" to count.
    void AddComboBonus(std::int32_t count);

    const std::vector<BonusType>& GetTypes() const { return m_types; }
    const std::vector<BonusAward>& GetEarned() const { return m_earned; }
    const std::vector<std::int32_t>& GetComboBonuses() const { return m_comboBonuses; }

    // The ARCADE score multiplier of the game play, kept here until replaced.
    using ScoreFilter = Brimsel::Delegate1<std::int32_t, std::int32_t>;
    static void SetScoreFilter(const ScoreFilter& filter);
    static const ScoreFilter& GetScoreFilter();

private:
    void ParseType(const TiXmlElement& element);

    std::vector<BonusType> m_types;
    std::vector<BonusAward> m_earned;
    std::vector<std::int32_t> m_comboBonuses;
};
