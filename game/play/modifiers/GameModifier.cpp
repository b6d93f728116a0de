/*
 * Keeps the time of a power-up's modifier: an optional wait on the game clock, a countdown and the
 * report of expiry. Update starts a waiting modifier itself, counts down and then hands over to
 * the kind's Tick. Start sets or extends the time and cuts it to what the clock still allows.
 */
#include "game/play/modifiers/GameModifier.h"

#include "engine/core/NameHash.h"
#include "game/play/powerups/PowerUp.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/XmlAttributeReaders.h"

#include <algorithm>

float GetTimeLeftClock() { return g_globals.saveData != nullptr ? g_globals.saveData->timer : -1.0f; }

void GameModifier::LoadCommon(const TiXmlElement& element)
{
    m_isDefinition = true;
    ReadFloatAttribute(element, "length", m_length);
    ReadFloatAttribute(element, "waitUntilTime", m_waitUntilTime);
    if (m_waitUntilTime > -1.0f)
        m_waiting = true;
    Load(element);
}

bool GameModifier::Update(float dt)
{
    if (m_waiting) {
        // A waitUntilTime of 30 holds the modifier back at 45 seconds left and starts it at 30.
        // Without a save record the clock reads -1, so it starts at once.
        if (m_waitUntilTime < GetTimeLeftClock())
            return false;
        Start(false, nullptr);
        m_waiting = false;
    }
    if (m_time > 0.0f) {
        m_time -= dt;
        // The update that uses up the time returns without a Tick.
        if (m_time <= 0.0f)
            return true;
    }
    return Tick(dt);
}

void GameModifier::Start(bool /*restart*/, const float* time)
{
    // A start with 3 seconds left and a length of 5 gives 8.
    m_time = m_time > 0.0f ? m_time + m_length : m_length;
    if (time != nullptr && m_followsPowerTime) {
        // A timed modifier must stay above 0, because Update treats 0 as untimed and would not
        // expire it.
        const float floor = m_length > 0.0f ? 0.01f : 0.0f;
        m_time = *time > floor ? *time : floor;
    }

    static const std::uint32_t overtime = HashNameLower("overtime");
    static const std::uint32_t freeze = HashNameLower("freeze");
    PowerUpManager& manager = PowerUpManager::GetInstance();
    float limit = GetTimeLeftClock();
    if (manager.IsSingleActive(overtime))
        limit += 5.0f;
    if ((m_owner != nullptr && m_owner->m_nameHash == freeze) || manager.IsSingleActive(freeze))
        limit += 50.0f;
    const float factor = manager.m_powerDtApplied;
    // At a factor of 1, 15 seconds against a limit of 10 become 9.667; the 0.1 minimum keeps a
    // tiny limit from giving a time of 0 or less.
    if (m_time / factor > limit)
        m_time = std::max(factor * limit - 0.333f, 0.1f);
}
