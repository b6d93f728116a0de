#pragma once

#include "game/progress/items/ItemLook.h"

// Equipped blades change the look of every slash of the game play.
class PlayItemLook final : public ItemLook {
public:
    static PlayItemLook& GetInstance();

    void SetBladeStyle(const BladeLook& look) override;
    void ResetBladeStyle() override;
    void SetBladeSettings(const BladeTrailSettings& settings) override;
};
