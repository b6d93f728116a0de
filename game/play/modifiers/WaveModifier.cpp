/*
 * Scales the wave manager's throw and critical factors every tick, and on start may jump to
 * another wave and put probability overrides at the front of the mode's list. Each run marks its
 * records with a tag, by which stopping finds them again among the others.
 */
#include "game/play/modifiers/WaveModifier.h"

#include "game/play/powerups/PowerUpManager.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/XmlAttributeReaders.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

std::uint32_t NextInsertTag()
{
    static std::uint32_t last = 0;
    // Zero means that nothing was inserted, so the counter skips it when it wraps.
    if (++last == 0)
        ++last;
    return last;
}

}  // namespace

void WaveModifier::Load(const TiXmlElement& element)
{
    ReadFloatAttribute(element, "bombMultiplyer", m_bombMultiplyer);
    ReadFloatAttribute(element, "bombScale", m_bombScale);
    ReadFloatAttribute(element, "fruitMultiplyer", m_fruitMultiplyer);
    ReadFloatAttribute(element, "powerUpDtMod", m_powerUpDtMod);
    ReadFloatAttribute(element, "criticalChance", m_criticalChance);
    ReadIntAttribute(element, "waveOveride", m_waveOveride);
    for (const TiXmlElement* child = element.FirstChildElement("OverideProbability"); child != nullptr;
         child = child->NextSiblingElement("OverideProbability")) {
        OverideProbability::Parse(m_overrides.emplace_back(), *child);
        ++m_overrideCount;
    }
}

bool WaveModifier::Tick(float /*dt*/)
{
    WaveManager& waves = WaveManager::GetInstance();
    // Multiplying lets running modifiers combine: fruit factors of 1.5 and 2 give 3.
    waves.m_fruitFactor *= m_fruitMultiplyer;
    waves.m_bombFactor *= m_bombMultiplyer;
    waves.m_bombScale *= m_bombScale;
    waves.m_criticalFactor *= m_criticalChance;
    PowerUpManager::GetInstance().m_powerDt *= m_powerUpDtMod;
    return false;
}

void WaveModifier::Start(bool restart, const float* time)
{
    GameModifier::Start(restart, time);
    WaveManager& waves = WaveManager::GetInstance();
    // The jump only goes down to a lower wave number, and a restart does not repeat it.
    if (m_waveOveride < kNoWaveOveride && !restart && waves.m_waveCounter > m_waveOveride)
        waves.JumpToWave(m_waveOveride, -1.0f);
    if (m_overrides.empty())
        return;
    if (m_insertTag == 0)
        m_insertTag = NextInsertTag();
    // Types are resolved and tags set before the copy, because the list receives its own records
    // and later changes here would not reach them.
    for (OverideProbability& record : m_overrides) {
        waves.ResolveOverideTypes(record);
        record.insertedBy = m_insertTag;
    }
    std::vector<OverideProbability>& list = waves.ModeOverrides();
    list.insert(list.begin(), m_overrides.begin(), m_overrides.end());
    // Emptying the vector makes a second start return early, so the records are not inserted
    // twice.
    m_overrides.clear();
}

void WaveModifier::Stop()
{
    WaveManager& waves = WaveManager::GetInstance();
    // This holds only for a negative override; the default of 10000 can never meet both
    // conditions.
    if (waves.m_waveCounter < 0 && waves.m_waveCounter >= m_waveOveride)
        waves.JumpToWave(5, 0.25f);
    // Only the records this run put in and that are still listed go: the
    // list may have been cleared of them already, and the mode's own
    // overrides must stay.
    if (m_insertTag == 0)
        return;
    std::erase_if(waves.ModeOverrides(),
                  [this](const OverideProbability& record) { return record.insertedBy == m_insertTag; });
}
