#pragma once

#include "engine/core/Angle16.h"
#include "game/ui/controls/HUDControl3d.h"

#include <array>

// The running score at the top left: a fruit icon, the score counting up to
// the real one, the best score of the mode below it, the ARCADE multiplier
// or the CASINO streak row. With the menus in after a game it moves to the
// middle left under the "score" caption and pops the new-best banner.
class ScoreControl : public HUDControl3d {
public:
    static constexpr int kStreakSlots = 16;

    ScoreControl();
    ~ScoreControl() override;

    void Init() override { Reset(); }
    void Release() override;
    void Reset() override;
    void RenderBack(const Vector3& tint) override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_COUNTER; }
    void OnForcedPause() override;

    bool m_snapPending = false;
    Angle16 m_pulseAngle = 0;
    float m_shownScore = 0.0f;
    int m_shownScoreInt = 0;
    int m_bestShown = 0;
    float m_textScale = 1.0f;
    Vector3 m_textPosition;
    TextureRef m_scoreLabelTexture;
    TextureRef m_newBestTexture;
    float m_bannerPhase = -2.0f;
    Angle16 m_bannerWobble = 0;
    int m_streakLength = 0;
    int m_streakFruit = 0;
    std::array<float, kStreakSlots> m_streakGlow = {};
    TextureRef m_iconTexture;

    // Shared by every score display, as the count-up cue and the colour
    // fade of a best being set are one on screen.
    static float s_countUpCooldown;
    static float s_streakTimer;
    static int s_newBestPhase;

private:
    void UpdateStreak(float dt);
    void FadeStreak(float dt, bool takeNewFruit);
    void DrawScore(const Vector3& tint) const;
    void DrawStreak() const;
    void DrawMultiplier(const Vector3& tint) const;
    void DrawBest(const Vector3& tint) const;
    void DrawCaptionAndBanner() const;
    Vector3 m_base;
};
