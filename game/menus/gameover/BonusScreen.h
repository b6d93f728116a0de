#pragma once

#include "engine/sound/BrimselSound.h"
#include "game/progress/awards/BonusAwardManager.h"
#include "game/ui/controls/HUDControl3d.h"

#include <cstdint>
#include <vector>

// The ARCADE bonus board: the game's awards come in one a second with a
// firework, a shake and a count-up over a drum roll, then the total is paid
// into the score as stars and the board flies away. Everything follows the
// clock its owner, the game-over screen, writes every frame.
class BonusScreen : public HUDControl3d, public BonusLineTarget {
public:
    struct AwardEntry {
        char title[64] = {};
        std::int32_t points = 0;
        std::int32_t multiplier = 1;
        std::int32_t shownValue = 0;
        Colour colour;
        float popScale = 0.0f;
        TextureRef texture;
    };

    static constexpr float kIntro = 0.333f;
    static constexpr float kOutro = 0.25f;
    static constexpr float kFirstReveal = 0.666f;
    static constexpr float kHoldEnd = 7.0f;
    static constexpr float kAwardStep = 1.0f;
    static constexpr float kRowStep = -42.0f;
    static constexpr float kValueColumn = 250.0f;
    static constexpr float kShakeFollow = 0.2f;

    BonusScreen();
    ~BonusScreen() override;

    void Render(const Vector3& tint) override;
    void Update(float dt) override;

    void AddAward(const char* title, Colour colour, const TextureRef& texture, std::int32_t points);
    void AddBonusLine(const char* text, std::uint32_t argb, const TextureRef& texture, std::int32_t points) override
    {
        AddAward(text, Colour(argb), texture, points);
    }
    // The clock at which the total shows: a quarter step after the last award.
    float EndTime() const;

    std::int32_t m_shownTotal = 0;
    std::int32_t m_bonusTotal = 0;
    std::vector<AwardEntry> m_awards;
    float m_shakeStrength = 0.0f;
    float m_shakeTime = 0.0f;
    float m_shakeDuration = 0.0f;
    std::uint16_t m_shakeAngle = 0;
    Vector3 m_shakeOffset;
    float m_totalPop = 1.0f;
    bool m_scoreInserted = false;
    Brimsel::BrimselSoundPC* m_drumRoll = nullptr;
    float m_clock = -kIntro;
    Vector3 m_slideOffset;

    static const Vector3 kTotalOffset;
    static const Vector3 kRowOrigin;

private:
    void StartFinale();
    void OnStarLanded(std::int32_t value);
    void UpdateSlide(float previous);
    void UpdateRows(float dt);
    void UpdateShake(float dt);

    static TextureRef s_boardTexture;
    static int s_landedStars;
};
