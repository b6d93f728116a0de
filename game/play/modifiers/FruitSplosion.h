#pragma once

#include "game/play/modifiers/ExplodyFruitModifier.h"
#include "game/ui/controls/HUDControl3d.h"

#include <vector>

class Fruit;

// The ring a sliced fruit sets off while an exploding-fruit modifier runs:
// it grows, slices every fruit it reaches, waits and fades. Rings set off by
// a ring chain to the first ring, which counts them.
class FruitSplosion final : public HUDControl3d {
public:
    FruitSplosion(Fruit* fruit, float radius, float growTime, float waitEnd, float fadeEnd, ExplodyComboType comboType);
    ~FruitSplosion() override;

    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_SPRITE; }

    void OnFruitDropped(Fruit* fruit, int, int);
    // On a chain's first ring: a chained ring left the control list.
    void OnChainedRemoved(HUDControl* ring);

    Fruit* m_sourceFruit = nullptr;
    float m_elapsed = 0.0f;
    float m_radius = 100.0f;
    float m_growTime = 0.25f;
    float m_waitEnd = 0.25f;
    float m_fadeEnd = 0.45f;
    ExplodyComboType m_comboType = ExplodyComboType::None;
    FruitSplosion* m_lastChained = nullptr;
    FruitSplosion* m_root = nullptr;
    int m_chainCount = 1;
    // On a first ring: the chained rings still alive.
    std::vector<FruitSplosion*> m_chained;

private:
    void ShowChainPopup(const Vector3& at, int count);
    void SliceFruitWithin(float radius);
};

// The ring that is slicing a fruit right now; null otherwise.
FruitSplosion*& ActiveFruitSplosion();

// The ring's picture's outer edge lies at this fraction of its width.
constexpr float kRingEdgeFraction = 0.84375f;
