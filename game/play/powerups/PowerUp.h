#pragma once

#include "engine/core/Colour.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"
#include "game/play/modifiers/GameModifier.h"
#include "game/play/powerups/PowerEffect.h"
#include "game/shared/NamedTexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// The shop record of a bought power.
struct PurchaseInfo {
    std::int32_t games = 0;
    std::int32_t cost = 0;
    std::string description;
    std::string title;
    NamedTexture texture;
    NamedTexture selectedTexture;
    NamedTexture usedTexture;
    std::int32_t gamesLeft = 0;

    void Load(const TiXmlElement& element);
    void PreloadTextures();
};

// A named bundle of modifiers with an effect, a timer bar and a popup: one
// definition read from the power file, or one running instance of it.
class PowerUp {
public:
    PowerUp() = default;
    PowerUp(const PowerUp&) = delete;
    PowerUp& operator=(const PowerUp&) = delete;
    virtual ~PowerUp() = default;

    // True once the power has finished (its modifiers ended and its bar
    // faded, or a bought power ran out of games).
    virtual bool Update(float dt);

    void Load(const TiXmlElement& element);
    static std::unique_ptr<PowerUp> Clone(const PowerUp& definition);
    void Start(bool startEffect, bool restart, const Vector3& position, const float* time);
    void RestoreTimes(float totalTime);
    // all: waiting modifiers are stopped too.
    void StopModifiers(bool all);
    // A bought power kept into a new game takes fresh modifiers.
    void Rearm();
    bool IsBought() const { return m_purchase != nullptr && m_purchase->cost != 0; }
    bool IsPlainTimed() const { return m_totalTime > 0.0f && !m_automatic && !IsBought(); }
    // The longest modifier length; -1 without modifiers.
    float GetLongestLength() const;
    void DrawBar() const;

    std::vector<std::unique_ptr<GameModifier>> m_modifiers;
    std::uint32_t m_nameHash = 0;
    std::string m_name;
    bool m_single = false;
    bool m_automatic = false;
    std::unique_ptr<PurchaseInfo> m_purchase;
    float m_timeLeft = 0.0f;
    float m_totalTime = 0.0f;
    Colour m_colour;
    float m_barAlpha = 0.0f;
    Brimsel::SmartPtr<Brimsel::Texture> m_barTexture;
    Brimsel::SmartPtr<Brimsel::Texture> m_popupTexture;
    std::unique_ptr<PowerEffect> m_effect;
    std::int32_t m_deferredPoints = -1;  // -1: nothing withheld yet
    float m_barX = 0.0f;
};
