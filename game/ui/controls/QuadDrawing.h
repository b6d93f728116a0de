#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

#include <cstdint>

// The world matrix of a control's quad: Scale(scale) x RotateZ(degrees, only
// when not 0) x Translate(translation), uploaded without projection and view.
void SetQuadWorld(const Vector3& scale, float degrees, const Vector3& translation);

// The unit quad with the texture bound around it, placed as SetQuadWorld
// does; nothing without a texture.
void DrawTexturedQuad(const Brimsel::SmartPtr<Brimsel::Texture>& texture, const Vector3& scale, float degrees,
                      const Vector3& translation, std::uint32_t argb, float uLeft = 0.0f, float uRight = 1.0f,
                      float vTop = 0.0f, float vBottom = 1.0f);

// The stored picture size of a texture in pixels; 0 without one.
float TextureWidth(const Brimsel::SmartPtr<Brimsel::Texture>& texture);
float TextureHeight(const Brimsel::SmartPtr<Brimsel::Texture>& texture);
