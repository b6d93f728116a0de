#pragma once

#include "engine/core/Angle16.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/ui/controls/HUDControl3d.h"

// ARCADE's blitz backdrop: faint golden chevrons scrolling up faster as the
// meter rises, with a backing loop whose volume follows the blitz while the
// other sounds are ducked. The wave manager makes the one instance and feeds
// it its shown meter and blitz strength every frame.
class SpeedControl : public HUDControl3d {
public:
    static constexpr const char* kBackingCues[2] = {"Combo-Blitz-Backing-Light", "Combo-Blitz-Backing"};

    SpeedControl();
    ~SpeedControl() override;

    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_COUNTER; }

    // The backing loop ended: the loop starts again, the heavier one once the
    // blitz level reaches 6, on the channel it is then kept on.
    bool OnBackingFinished(Brimsel::BrimselSound* channel);

    Angle16 m_scrollPhase = 0;
    float m_meter = 0.0f;
    float m_snapAlpha = 0.0f;
    Vector3 m_baseSize;
    float m_strength = 1.0f;
    float m_alpha = 0.0f;
    Brimsel::BrimselSoundPC* m_backingCue = nullptr;
    int m_backingIndex = 0;
    float m_backingVolume = 0.0f;

    static bool s_resumeSnap;
    static bool s_volumeSnap;

private:
    void SetColour();
    void StopBacking();
};
