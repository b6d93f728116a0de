#pragma once

#include "game/hud/HitCountText.h"
#include "game/ui/controls/HUDControl.h"

#include <memory>

class SuperFruitControl;

// The short-lived "%i HIT" label at a cut of a super fruit: it pops in,
// holds and pops out within a second. Its position is in the world.
class SuperFruitHitControl : public HUDControl {
public:
    SuperFruitHitControl(const Vector3& at, int hits, SuperFruitControl* owner);
    ~SuperFruitHitControl() override;

    void Draw(const Vector3& tint, int layerBit) override;
    void Update(float dt) override;

    // 0..1: pops in over the first 0.2 s, out over the last 0.2 s.
    float LabelScale() const;

    std::unique_ptr<HitCountText> m_text;
    float m_age = 0.0f;
    SuperFruitControl* m_owner = nullptr;
};
