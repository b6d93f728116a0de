#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

#include <memory>

namespace Platform {
class Texture2D;
}

namespace Brimsel {

// A texture as materials and property lists hold it: a shared reference to
// the engine texture object.
using TextureRef = SmartPtr<Texture>;

// The device texture of an engine texture; null samples opaque white.
std::shared_ptr<Platform::Texture2D> GetModelDeviceTexture(const TextureRef& texture);

}  // namespace Brimsel
