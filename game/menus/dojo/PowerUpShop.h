#pragma once

#include "engine/core/Angle16.h"
#include "game/ui/controls/HUDControl3d.h"

#include <string>
#include <vector>

class MenuButton;
struct PowerUpOffer;

// A panel on which coins buy power-ups before a game: a slot per power-up,
// the selected one's title and description, and a fruit to slice that buys
// it. At most three can be owned through it.
class PowerUpShop final : public HUDControl3d {
public:
    static constexpr int kMaxOwned = 3;

    PowerUpShop();
    ~PowerUpShop() override;

    void Init() override;
    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_SPRITE; }

    void OnBuy();
    void OnBuyButtonRemoved(HUDControl* control);
    // 2 the selected power-up is owned, 1 it cannot be bought (too few
    // coins, or three owned), 0 it can.
    int UpdateBuyState() const;
    PowerUpOffer* Selected() const;

    static void LoadTextures();
    static void UnloadTextures();

    std::vector<PowerUpOffer*> m_powerUps;
    std::vector<Vector3> m_slots;  // x, y from the panel's centre; z the scale
    int m_selected = 0;
    std::string m_headerText;
    Angle16 m_pulseAngle = 0;
    float m_pulse = 1.0f;
    int m_ownedCount = 0;
    MenuButton* m_buyButton = nullptr;
    bool m_buyDropped = false;
    int m_buyState = 0;

    static TextureRef s_panelTexture;
    static TextureRef s_buyLabels[3];

private:
    void BuildBuyButton();
    void FormatHeader();
};
