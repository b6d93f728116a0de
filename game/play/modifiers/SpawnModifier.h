#pragma once

#include "game/play/modifiers/GameModifier.h"
#include "game/play/waves/Spawn.h"

#include <vector>

// "spawn_mod": each of its spawns throws one fruit every delay seconds of
// the modifier's running time.
class SpawnModifier final : public GameModifier {
public:
    SpawnModifier() = default;
    bool Tick(float dt) override;
    ModifierType GetType() const override { return ModifierType::Spawn; }
    void Load(const TiXmlElement& element) override;
    // The clone's spawns are prepared as a wave start prepares its own.
    std::unique_ptr<GameModifier> Clone() const override;

    std::vector<Spawn> m_spawns;
    float m_elapsed = 0.0f;
};
