#pragma once

#include "engine/core/Delegate.h"
#include "engine/text/TextMesh.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/HUDControl3d.h"

#include <list>
#include <memory>

class MenuEntity;

using ButtonDelegate = Brimsel::Delegate0<void>;

// The button of every menu: a real fruit to slice (fruit type 0 .. fruit
// count - 1), a bomb to hit (fruit type = fruit count; back and quit
// buttons) or a plain textured quad to tap (fruit type -1).
class MenuButton : public HUDControl3d {
public:
    static constexpr int kFullPopAngle = 16380;

    MenuButton(const TextureRef& label, const Vector3& position, const ButtonDelegate& onSlice, int fruitType,
               const Vector3& size, const ButtonDelegate& onTouch);
    MenuButton(const char* labelFile, const Vector3& position, const ButtonDelegate& onSlice, int fruitType,
               const Vector3& size, const ButtonDelegate& onTouch);
    ~MenuButton() override;

    void Init() override { Reset(); }
    void Release() override;
    void PreRender(float dt) override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    bool RequestClose() override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_WIDGET; }
    void OnForcedPause() override { m_popAngle = kFullPopAngle; }

    void SetSliceHandler(const ButtonDelegate& onSlice) { m_onSlice = onSlice; }
    void SetNewItemBadge(bool show);
    // A plain button with tapFires fires its action; one that holds an
    // entity shows the swipe hint on it; onTouch always.
    void Activate();
    // A child quad that follows the button, scaled with its pop. A null uv
    // means the whole texture; a zero size half the pixel size of the uv
    // rectangle times size.z (1 when 0).
    void AddDecoration(const TextureRef& texture, const float* uv, float angle, float spinRate, const Vector3& offset,
                       const Vector3& size, Colour colour, int layerMask);
    void RemoveDecorations();
    void SetLabel(const char* text, Colour a, Colour b, float radius, float textSize, bool shadow);
    // The world of play tells the button that its entity was released or
    // dropped, so that no pointer to it outlives it.
    void OnEntityGone(const MenuEntity* entity);

    bool IsPlain() const { return m_fruitType < 0; }
    int GetDecorationCount() const { return static_cast<int>(m_decorations.size()); }

    static void LoadTextures();
    static void UnloadTextures();

    MenuEntity* m_fruit = nullptr;
    int m_fruitType = -1;
    ButtonDelegate m_onSlice;
    ButtonDelegate m_onTouch;
    int m_popAngle = 0;
    int m_touchIndex = -1;
    TouchPoint m_touchPoint{0.0f, 0.0f, 0.0f};
    float m_backingWidth = 0.0f;
    bool m_backingMirrored = false;
    float m_spinRate = 0.0f;
    float m_badgeTimer = -1.0f;
    Vector3 m_fruitScale;
    std::unique_ptr<Brimsel::TextMesh> m_labelMesh;
    std::unique_ptr<Brimsel::TextMesh> m_labelShadowMesh;
    float m_labelTextSize = 20.0f;
    Colour m_labelColour{0xFFFFFFFFu};
    bool m_tapFires = true;
    bool m_pressFeedback = true;
    bool m_scatterOnSlice = true;
    Vector3 m_baseSize;
    bool m_sizeGiven = false;
    bool m_touchEnabled = true;
    MenuEntity* m_ownedEntity = nullptr;
    bool m_backKey = false;
    float m_backingScale = 1.0f;
    Vector3 m_badgeAnchor{0.85f, 0.85f, 0.0f};
    float m_touchMarginX = 5.0f;
    float m_touchMarginY = 5.0f;

    static TextureRef s_scratchTexture;
    static TextureRef s_blurryBackingTexture;
    static TextureRef s_newItemTexture;

private:
    struct Decoration {
        HUDControl3d* control;
        float spinRate;
        Vector3 size;
        Vector3 offset;
    };

    void Setup(const Vector3& position, const ButtonDelegate& onSlice, int fruitType, const Vector3& size,
               const ButtonDelegate& onTouch);
    void UpdateDecorations(float dt);
    void OnDecorationRemoved(HUDControl* control);
    void UpdateEntity(float dt);
    void UpdateTouch();
    void TrackTouch();
    bool TouchRectHolds(float x, float y) const;
    float PopScale() const;

    // Node-based: the records stay in place while their controls live.
    std::list<Decoration> m_decorations;
};
