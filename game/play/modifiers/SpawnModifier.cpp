/*
 * Turns the "Spawn" children of a modifier element into timed fruit throws. Loading fills the
 * definition's spawns, cloning makes a prepared copy for a run, and ticking throws from that copy.
 * Cloning and ticking both take random numbers from the wave manager's generator, so the order of
 * these calls affects later draws.
 */
#include "game/play/modifiers/SpawnModifier.h"

#include "game/play/waves/WaveManager.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

void SpawnModifier::Load(const TiXmlElement& element)
{
    for (const TiXmlElement* child = element.FirstChildElement("Spawn"); child != nullptr;
         child = child->NextSiblingElement("Spawn")) {
        Spawn spawn;
        if (Spawn::Parse(*child, spawn))
            m_spawns.push_back(std::move(spawn));
    }
}

std::unique_ptr<GameModifier> SpawnModifier::Clone() const
{
    auto copy = std::make_unique<SpawnModifier>();
    // This assignment copies the base part whole, definition flag included, so the flag has to be
    // cleared afterwards.
    static_cast<GameModifier&>(*copy) = static_cast<const GameModifier&>(*this);
    copy->m_isDefinition = false;
    copy->m_elapsed = m_elapsed;
    WaveManager& waves = WaveManager::GetInstance();
    for (const Spawn& source : m_spawns) {
        Spawn& spawn = copy->m_spawns.emplace_back();
        Spawn::CopyFrom(spawn, source);
        spawn.pending = WaveManager::Count(spawn, 0.0f, waves.m_random);
        waves.ResolveTypes(spawn);
        spawn.timer = std::max(spawn.delay, 0.0f);
    }
    return copy;
}

bool SpawnModifier::Tick(float dt)
{
    // A throw falls due when the count of whole delays changes. With a delay of 2, going from 3.9
    // to 4.1 seconds moves it from 1 to 2. A long tick that passes several delays still throws one
    // fruit.
    const float before = m_elapsed;
    m_elapsed += dt;
    WaveManager& waves = WaveManager::GetInstance();
    for (Spawn& spawn : m_spawns) {
        if (spawn.delay <= 0.0f)
            continue;
        const float now = std::trunc(m_elapsed / spawn.delay);
        const float then = std::trunc(before / spawn.delay);
        // A spawn without types has nothing to draw from and throws nothing.
        const std::size_t known = spawn.typeIds ? spawn.typeIds->size() : 0;
        const auto count = static_cast<std::size_t>(std::max(spawn.typeCount, 0));
        if (count == 0 || known < count)
            continue;
        // One draw per spawn and tick, thrown or not, keeps the waves' stream
        // in step.
        const std::int32_t type = (*spawn.typeIds)[waves.m_random.NextInt(static_cast<std::uint32_t>(count))];
        if (now != then) {
            spawn.timer = -20.0f;
            waves.SpawnFruit(1, type, &spawn, 0);
        }
    }
    return false;
}
