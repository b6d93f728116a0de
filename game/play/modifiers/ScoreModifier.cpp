/*
 * Changes the score in one of two ways, chosen by m_deferPoints. Normally Tick feeds the bonuses
 * into the power-up manager's shared factors. When points are deferred, Start installs a score
 * filter that diverts them to the owning power, and Stop replaces it with an empty one. The filter
 * is bound to this object, so Stop must come before destruction.
 */
#include "game/play/modifiers/ScoreModifier.h"

#include "game/play/powerups/PowerUp.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/slicing/Scoring.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

void ScoreModifier::Reset()
{
    m_gainAdd = 0;
    m_gainMultiply = 1;
    m_lossAdd = 0;
    m_lossMultiply = 1;
}

void ScoreModifier::Load(const TiXmlElement& element)
{
    const TiXmlElement* multiplier = element.FirstChildElement("multiplier");
    // Without a multiplier element the values stay neutral: add 0, multiply by 1.
    Reset();
    if (multiplier == nullptr)
        return;
    ReadIntAttribute(*multiplier, "gainAdd", m_gainAdd);
    ReadIntAttribute(*multiplier, "gainMultiply", m_gainMultiply);
    ReadIntAttribute(*multiplier, "lossAdd", m_lossAdd);
    ReadIntAttribute(*multiplier, "lossMultiply", m_lossMultiply);
    m_deferPoints = IsTrueAttribute(*multiplier, "deferPoints");
}

bool ScoreModifier::Tick(float /*dt*/)
{
    if (m_deferPoints)
        return false;
    // Each start of the same power raises the bonus one step further.
    PowerUpManager& manager = PowerUpManager::GetInstance();
    // Two starts with gainAdd 1 and gainMultiply 2 add 2 to the factor and multiply the multiplier
    // by 4. Contributions are combined with what is already there, so several score modifiers can
    // act together.
    manager.m_gainFactor += m_gainAdd * m_startCount;
    manager.m_lossFactor += m_lossAdd * m_startCount;
    for (int i = 0; i < m_startCount; ++i) {
        manager.m_gainMultiplier *= m_gainMultiply;
        manager.m_lossMultiplier *= m_lossMultiply;
    }
    return false;
}

void ScoreModifier::Start(bool restart, const float* time)
{
    GameModifier::Start(restart, time);
    if (m_deferPoints) {
        // A negative total is raised to 0 before points are added, so the sum starts from nothing.
        if (m_owner != nullptr && m_owner->m_deferredPoints < 0)
            m_owner->m_deferredPoints = 0;
        InstallFilter();
    }
    ++m_startCount;
}

void ScoreModifier::Stop()
{
    if (m_deferPoints)
        SetScoreFilter(ScoreFilter());
}

void ScoreModifier::InstallFilter()
{
    SetScoreFilter(ScoreFilter::Callee<ScoreModifier>(this, &ScoreModifier::WithholdPoints).ToDelegate());
}

int ScoreModifier::WithholdPoints(int points)
{
    if (m_owner != nullptr) {
        if (m_owner->m_deferredPoints < 0)
            m_owner->m_deferredPoints = 0;
        m_owner->m_deferredPoints += points;
    }
    m_deferredTotal += points;
    // The filter's result is 0 because the points have been moved to the owner; the modifier's own
    // total grows even without one.
    return 0;
}
