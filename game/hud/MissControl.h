#pragma once

#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/HUDControl3d.h"

#include <array>
#include <cstdint>
#include <memory>

// One class for two jobs: the three miss crosses of CLASSIC and CASINO, and
// the pool of twelve score popups that game play borrows to show a picture
// (combo, critical, ultra-rare, a power-up's, the red miss marker) at a point
// of the playfield. Popups pop in after a short delay, hold, pop out, push
// each other apart and run faster the more of them are on screen.
class MissControl : public HUDControl3d {
public:
    static constexpr int kPopupCount = 12;
    static constexpr float kPopupLife = 1.81f;
    static constexpr float kPopInTime = 1.66f;

    MissControl();
    ~MissControl() override;

    void Init() override;
    void Release() override;
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    // The popups live in the class's own pool: a general close must never
    // hand one to the list to free, so they refuse; crosses close as usual.
    bool RequestClose() override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_MISSES; }
    void OnForcedPause() override;

    // The pool: replaced by twelve fresh popups appended to the list as
    // persistent controls; destroyed by the game state's exit.
    static void CreatePopupPool(ControlList& list);
    static void DestroyPopupPool();
    static int GetPopupCount() { return s_popupCount; }
    static MissControl* GetPoolPopup(int index);
    // The next hidden popup, or the one at the next index when all are busy;
    // null only without a pool.
    static MissControl* AcquirePopup();
    static void ShowPopupAt(MissControl* popup, const Vector3& position, int value, const TextureRef& texture);
    static void ShowComboPopup(MissControl* popup, float x, float y, float z, int count);
    static void ShowCriticalPopup(MissControl* popup, float x, float y, float z);
    static void ShowUltraRarePopup(MissControl* popup, float x, float y, float z);
    // Every visible popup jumps to its final shrink.
    static void HurryPopups();
    // Last frame's count becomes the speed-up of this frame's popups; the
    // control list runs it at the start of every update.
    static void LatchPopupCount();
    static float GetPopupTimeFactor() { return s_popupTimeFactor; }

    std::uint8_t m_missIndex = 0;
    bool m_struck = false;
    std::int16_t m_shakeFrames = 0;
    float m_timer = 0.0f;
    bool m_isPopup = false;
    bool m_isCombo = false;
    int m_value = 0;
    bool m_playsCue = true;
    float m_timeScale = 1.0f;

private:
    // The textured popups' common start; the size follows the texture.
    static void ShowTextured(MissControl* popup, float x, float y, float z, const TextureRef& texture);
    static void KeepInsideScreen(MissControl* popup);
    void PushApart(float dt);
    void PlayPopInCue();
    float PopupScale() const;

    static int s_instanceCount;
    static TextureRef s_crossTexture;
    static TextureRef s_criticalTexture;
    static TextureRef s_ultraRareTexture;
    static std::array<TextureRef, 10> s_comboTextures;
    static std::unique_ptr<std::array<MissControl, kPopupCount>> s_popupPool;
    static int s_popupCount;
    static int s_nextPopup;
    static int s_visiblePopups;
    static float s_popupTimeFactor;
};
