/*
 * Reads award types and combo bonuses from XML, then scores a game against them. Load must come
 * first, as the other steps walk the lists it fills. Evaluate asks each type for its best award
 * and keeps copies of the highest, while UnlockAchievements goes through the awards again for
 * those that name an achievement. AddComboBonus stands apart from both: it turns a combo's size
 * into changes of the save record's statistics.
 */
#include "game/progress/awards/BonusAwardManager.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/files/XmlFile.h"
#include "engine/text/StringTables.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/text/NumberFormat.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <string>

namespace {

constexpr std::array<std::uint32_t, 3> kLineColours = {0xffad7e00u, 0xffa00505u, 0xff015c95u};

// "a, b,,c" gives the hashes of a, b and c.
std::vector<std::uint32_t> HashesOfList(const char* text)
{
    std::vector<std::uint32_t> hashes;
    if (!text)
        return hashes;
    const char* at = text;
    while (*at) {
        while (*at == ' ' || *at == '\t')
            ++at;
        const char* end = std::strchr(at, ',');
        const std::size_t length = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (length > 0)
            hashes.push_back(HashNameLower(at, length));
        if (!end)
            break;
        at = end + 1;
    }
    return hashes;
}

Brimsel::SmartPtr<Brimsel::Texture> PictureOf(const char* name)
{
    // An absent or empty name gives a null picture, which lets ParseType fall back to the type's
    // own.
    if (!name || !name[0])
        return nullptr;
    return LoadLocalisedTexture((std::string(name) + ".tex").c_str());
}

BonusAwardManager::ScoreFilter& ScoreFilterHolder()
{
    // Built on first use, so the filter can be set or read before the manager exists.
    static BonusAwardManager::ScoreFilter filter;
    return filter;
}

std::int32_t AddPrimary(SaveData& save, const char* name, std::int32_t delta)
{
    return save.AddStat(name, HashNameLower(name), delta, false, false);
}

}  // namespace

BonusAwardManager* BonusAwardManager::GetInstance()
{
    static BonusAwardManager manager;
    return &manager;
}

void BonusAwardManager::SetScoreFilter(const ScoreFilter& filter) { ScoreFilterHolder() = filter; }

const BonusAwardManager::ScoreFilter& BonusAwardManager::GetScoreFilter() { return ScoreFilterHolder(); }

void BonusAwardManager::Load()
{
    m_types.clear();
    m_earned.clear();
    m_comboBonuses.clear();
    TiXmlDocument document;
    if (!LoadFile(document, kFileName))
        return;
    const TiXmlElement* root = document.FirstChildElement("bonusAwardsFile");
    if (!root)
        return;
    for (const TiXmlElement* type = root->FirstChildElement("bonusType"); type;
         type = type->NextSiblingElement("bonusType"))
        ParseType(*type);
    // Kept outside the loop, so a combo that gives no bonus repeats the one before it.
    std::int32_t previous = 0;
    for (const TiXmlElement* combo = root->FirstChildElement("combo"); combo;
         combo = combo->NextSiblingElement("combo")) {
        ReadIntAttribute(*combo, "bonus", previous);
        m_comboBonuses.push_back(previous);
    }
}

void BonusAwardManager::ParseType(const TiXmlElement& element)
{
    BonusType type;
    // The names become keys with value 0; the real values arrive with Refresh.
    for (std::uint32_t hash : HashesOfList(element.Attribute("total")))
        type.m_stats[hash] = 0;
    const Brimsel::SmartPtr<Brimsel::Texture> typePicture = PictureOf(element.Attribute("texture"));

    for (const TiXmlElement* bonus = element.FirstChildElement("bonus"); bonus;
         bonus = bonus->NextSiblingElement("bonus")) {
        BonusAward award;
        ReadIntAttribute(*bonus, "min", award.m_min);
        ReadIntAttribute(*bonus, "max", award.m_max);
        // Read after min and max so that it overrides both: equals 7 makes the range 7 to 7. A
        // negative value leaves the range as it was.
        std::int32_t equals = -1;
        if (ReadIntAttribute(*bonus, "equals", equals) && equals >= 0)
            award.m_min = award.m_max = equals;
        ReadIntAttribute(*bonus, "multiple", award.m_multiple);
        const bool hasPoints = ReadIntAttribute(*bonus, "points", award.m_points);
        award.m_texture = PictureOf(bonus->Attribute("texture"));
        if (!award.m_texture)
            award.m_texture = typePicture;
        award.m_valuesEqual = HashesOfList(bonus->Attribute("valuesEqual"));
        for (const TiXmlAttribute* attribute = bonus->FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string name = attribute->Name();
            std::int32_t bound = 0;
            // "min-apple" sets a lower bound under the hash of "apple", the name after the
            // four-character prefix. Plain "min" and "max" lack the dash and do not match, and a
            // bare "min-" is dropped by the length test.
            const bool low = name.rfind("min-", 0) == 0;
            if ((!low && name.rfind("max-", 0) != 0) || name.size() <= 4 ||
                !ReadIntAttribute(*bonus, attribute->Name(), bound))
                continue;
            (low ? award.m_minByStat : award.m_maxByStat)[HashNameLower(name.c_str() + 4)] = bound;
        }
        if (const char* achievement = bonus->Attribute("achievement"); achievement && achievement[0]) {
            award.m_achievementHash = HashNameLower(achievement);
            type.m_hasAchievement = true;
            // Without this the default of 5 points would stand. The -1 keeps the award out of
            // FindBest, yet still counts as a match in UnlockAchievements, which tests for
            // non-zero.
            if (!hasPoints)
                award.m_points = -1;
        }
        if (const char* key = bonus->GetText(); key && key[0])
            award.m_format = CutAtUtf8Boundary(LookupStringByKey(key), BonusAward::kMaxTextBytes);
        type.m_awards.push_back(award);
    }
    m_types.push_back(type);
}

void BonusAwardManager::Evaluate(BonusLineTarget* target)
{
    m_earned.clear();
    // Types are drawn in random order, each index once, so that the order of m_earned does not
    // follow the XML.
    std::vector<std::size_t> remaining(m_types.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    while (!remaining.empty()) {
        const std::size_t at = GlobalRandom.NextInt(static_cast<std::uint32_t>(remaining.size()));
        const std::size_t index = remaining[at];
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
        // Stored as a copy, because a later Matches on the type's award rewrites its text.
        if (const BonusAward* best = m_types[index].FindBest())
            m_earned.push_back(*best);
    }
    // A stable sort keeps the random draw order among equal points, so chance decides which of
    // them is cut or shown first.
    std::stable_sort(m_earned.begin(), m_earned.end(),
                     [](const BonusAward& a, const BonusAward& b) { return a.m_points < b.m_points; });
    // The highest are at the back, so the surplus goes from the front: 5, 10, 10, 20 becomes 10,
    // 10, 20.
    if (m_earned.size() > kMaxEarned)
        m_earned.erase(m_earned.begin(), m_earned.end() - static_cast<std::ptrdiff_t>(kMaxEarned));
    if (!target)
        return;
    for (std::size_t i = 0; i < m_earned.size(); ++i) {
        const BonusAward& award = m_earned[i];
        target->AddBonusLine(award.m_text.c_str(), kLineColours[i % kLineColours.size()], award.m_texture,
                             award.m_points);
    }
}

void BonusAwardManager::UnlockAchievements()
{
    for (BonusType& type : m_types) {
        if (!type.m_hasAchievement)
            continue;
        // Matches compares the stored statistics as well as the sum, so both have to be fresh
        // before the awards are tried. Unlike Evaluate, this tries every award that names an
        // achievement, not just the best of its type.
        const std::int32_t sum = type.Refresh();
        for (BonusAward& award : type.m_awards) {
            if (award.m_achievementHash != 0 && award.Matches(sum, type) != 0)
                AchievementManager::GetInstance()->CheckBonusAchieved(award.m_achievementHash);
        }
    }
}

void BonusAwardManager::AddComboBonus(std::int32_t count)
{
    SaveData* save = g_globals.saveData;
    if (!save)
        return;
    std::int32_t bonus = 0;
    if (!m_comboBonuses.empty()) {
        const std::size_t last = m_comboBonuses.size() - 1;
        // Combos below 4 take the first entry, 4 the second, 5 the third, and longer ones stop at
        // the last: with four entries, a combo of 10 gives min(7, 3) = 3. Testing count first
        // keeps a negative difference out of the unsigned cast.
        const std::size_t index = count < 4 ? 0 : std::min(static_cast<std::size_t>(count - 3), last);
        bonus = m_comboBonuses[index];
    }
    AddPrimary(*save, "combo_bonus", bonus);
    const std::int32_t best = save->GetStat(HashNameLower("best_combo"));
    // The statistic is changed by a difference, not set: with a best of 5, a combo of 7 adds 2 and
    // a combo of 4 adds 0.
    AddPrimary(*save, "best_combo", count > best ? count - best : 0);
}
