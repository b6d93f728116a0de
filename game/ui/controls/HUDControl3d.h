#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "game/ui/controls/HUDControl.h"

using TextureRef = Brimsel::SmartPtr<Brimsel::Texture>;

// A control that draws one textured quad of its size, turned by its angle,
// at its screen position.
class HUDControl3d : public HUDControl {
public:
    HUDControl3d();
    ~HUDControl3d() override;

    void Render(const Vector3& tint) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_SPRITE; }

    TextureRef m_texture;
    TextureRef m_secondTexture;  // never drawn by the base
};
