/*
 * Applies its clock and speed settings to the power-up manager each tick by adding to the clock
 * stop and multiplying the shared rates, so several modifiers combine. A modifier with a clock
 * bonus pays it and finishes before it reaches those shared values.
 */
#include "game/play/modifiers/TimeModifier.h"

#include "game/play/powerups/PowerHudService.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/shared/XmlAttributeReaders.h"

#include <algorithm>
#include <tinyxml.h>

void TimeModifier::Load(const TiXmlElement& element)
{
    m_stopClock = IsTrueAttribute(element, "stopClock");
    ReadFloatAttribute(element, "slowClock", m_slowClock);
    ReadFloatAttribute(element, "addClock", m_addClock);
    m_addClockPending = m_addClock != 0.0f ? 1 : 0;
    m_dtFactor = 1.0f;
    m_dtTarget = 1.0f;
    m_transitionTime = 0.0f;
    if (const TiXmlElement* speed = element.FirstChildElement("dt_speed")) {
        ReadFloatAttribute(*speed, "transitionTime", m_transitionTime);
        ReadFloatAttribute(*speed, "dt", m_dtTarget);
    }
}

bool TimeModifier::Tick(float dt)
{
    // A clock bonus is paid once, on the first tick, and ends the modifier.
    if (m_addClockPending > 0) {
        if (--m_addClockPending <= 0) {
            GetPowerHudService().AddModeTime(m_addClock);
            return true;
        }
    }
    PowerUpManager& manager = PowerUpManager::GetInstance();
    if (m_stopClock)
        manager.m_clockStop += m_time;
    if (m_slowClock != 1.0f)
        manager.m_clockRate *= m_slowClock;

    if (m_transitionTime <= 0.0f) {
        m_dtFactor = m_dtTarget;
    } else if (m_length > 0.0f && m_time <= m_transitionTime) {
        // The last seconds ease back toward 1, never away from it.
        const float ease = 1.0f + (m_dtTarget - 1.0f) * m_time / m_transitionTime;
        // With a target of 0.5, a transition of 2 and 1 second left, ease is 0.75. Max and min
        // keep a factor that is already nearer to 1.
        m_dtFactor = m_dtTarget > 1.0f ? std::min(m_dtFactor, ease) : std::max(m_dtFactor, ease);
    } else {
        // The step ignores the distance to cover: with a transition of 2, going from 1 to 0.5
        // takes one second.
        const float step = dt / m_transitionTime;
        if (m_dtFactor < m_dtTarget)
            m_dtFactor = std::min(m_dtFactor + step, m_dtTarget);
        else
            m_dtFactor = std::max(m_dtFactor - step, m_dtTarget);
    }
    manager.m_gameSpeed *= m_dtFactor;
    return false;
}
