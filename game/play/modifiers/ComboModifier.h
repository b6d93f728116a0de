#pragma once

#include "game/play/modifiers/GameModifier.h"

#include <vector>

namespace Brimsel {
class Entity;
}
class Fruit;
class SlashEntity;

// "combo_mod": fruit sliced while it runs are held and released together as
// one combo once a slash ends with three or more held.
class ComboModifier final : public GameModifier {
public:
    ComboModifier() = default;
    bool Tick(float dt) override;
    void Start(bool restart, const float* time) override;
    void Stop() override;
    ModifierType GetType() const override { return ModifierType::Combo; }
    void Load(const TiXmlElement& /*element*/) override {}
    // An empty combo modifier with the common fields.
    std::unique_ptr<GameModifier> Clone() const override;

    void OnFruitHit(Fruit* fruit, int points, Brimsel::Entity* by);
    void OnSlashEnded(SlashEntity* slash);

    std::vector<Fruit*> m_heldFruit;  // in the order hit; not owned
};
