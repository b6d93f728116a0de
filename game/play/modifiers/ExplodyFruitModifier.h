#pragma once

#include "engine/core/Vector.h"
#include "game/play/modifiers/GameModifier.h"

namespace Brimsel {
class Entity;
}
class Fruit;

// How the rings of one chain are counted: not at all, a popup at every ring
// from the third on, or one popup for the whole chain when it ends.
enum class ExplodyComboType : std::int32_t {
    None = 0,
    Cumulative = 1,
    Total = 2,
};

// "none", "cumulative" or "total" in any letter case; anything else None.
ExplodyComboType ParseExplodyComboType(const char* text);

// "explody_mod": every fruit sliced while it runs sets off a ring that
// slices its neighbours.
class ExplodyFruitModifier final : public GameModifier {
public:
    bool Tick(float /*dt*/) override { return false; }
    void Start(bool restart, const float* time) override;
    void Stop() override;
    ModifierType GetType() const override { return ModifierType::ExplodyFruit; }
    void Load(const TiXmlElement& element) override;
    std::unique_ptr<GameModifier> Clone() const override { return CloneModifier(*this); }

    void OnFruitHit(Fruit* fruit, int points, Brimsel::Entity* by);

    float m_radius = 100.0f;
    float m_growTime = 0.25f;
    float m_waitEnd = 0.0f;  // from a ring's birth
    float m_fadeEnd = 0.2f;  // from a ring's birth
    ExplodyComboType m_comboType = ExplodyComboType::None;
};
