#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BonusType;

// One "bonus" of the bonus awards: the range of its type's sum and further
// rules that earn its points at the end of an ARCADE game.
class BonusAward {
public:
    // Longest format and filled text kept, in bytes.
    static constexpr std::size_t kMaxTextBytes = 63;

    // The award's points when sum and the type's statistics meet every rule,
    // else 0. A match fills the text with sum and unlocks the achievement the
    // award names (for awards that also give points).
    std::int32_t Matches(std::int32_t sum, const BonusType& type);

    std::int32_t m_min = 0;
    std::int32_t m_max = 10000000;
    std::map<std::uint32_t, std::int32_t> m_minByStat;
    std::map<std::uint32_t, std::int32_t> m_maxByStat;
    std::int32_t m_multiple = 0;
    std::int32_t m_points = 5;  // -1: only unlocks an achievement
    std::string m_format;
    std::string m_text;
    std::vector<std::uint32_t> m_valuesEqual;
    std::uint32_t m_achievementHash = 0;
    Brimsel::SmartPtr<Brimsel::Texture> m_texture;
};

// One "bonusType": the statistics summed and the awards that sum can earn.
class BonusType {
public:
    // Reads every statistic afresh; returns their sum.
    std::int32_t Refresh();
    // The award with the most points that matches, the first of equals; null
    // when none does.
    BonusAward* FindBest();

    std::map<std::uint32_t, std::int32_t> m_stats;
    std::vector<BonusAward> m_awards;
    bool m_hasAchievement = false;
};
