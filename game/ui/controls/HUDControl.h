#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Vector.h"
#include "game/ui/controls/ControlKind.h"

class HUDControl;

using ControlRemovedDelegate = Brimsel::Delegate1<void, HUDControl*>;

// Base of every widget, HUD element and screen. Controls get no input
// events: those that react to the player poll the touch points in Update.
// The list owns a control once it is added and deletes it when it leaves,
// unless it is persistent.
class HUDControl {
public:
    HUDControl();
    virtual ~HUDControl();
    HUDControl(const HUDControl&) = delete;
    HUDControl& operator=(const HUDControl&) = delete;

    virtual void Init() {}
    // Drops textures and takes owned children out of the list; called by
    // the subclasses' destructors, never by the list.
    virtual void Release() {}
    virtual void Reset() {}
    virtual void PreRender(float /*dt*/) {}
    virtual void RenderBack(const Vector3& /*tint*/) {}
    virtual void Render(const Vector3& /*tint*/) {}
    virtual void DrawBack(const Vector3& tint, int /*layerBit*/) { RenderBack(tint); }
    virtual void Draw(const Vector3& tint, int /*layerBit*/) { Render(tint); }
    virtual void Update(float /*dt*/) {}
    // A locked control refuses; any other stops being persistent and asks
    // to be removed.
    virtual bool RequestClose();
    virtual ControlKind GetKind() const { return ControlKind::CONTROL_PLAIN; }
    virtual void OnForcedPause() {}
    virtual void OnBeforeSave() {}

    // position + anchor x the logical screen size.
    Vector3 GetScreenPosition() const;

    bool m_locked = false;
    Vector3 m_position;
    Vector3 m_anchor;
    Vector3 m_size;  // full width, height and depth of the quad
    float m_angle = 0.0f;  // degrees, counter-clockwise
    bool m_visible = true;
    bool m_persistent = false;
    bool m_removeRequested = false;
    int m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
    ControlRemovedDelegate m_onRemoved;
    Colour m_colour{0xFFFFFFFFu};
    bool m_useListTint = true;
    Vector2 m_uvMin{0.0f, 0.0f};
    Vector2 m_uvMax{1.0f, 1.0f};
};
