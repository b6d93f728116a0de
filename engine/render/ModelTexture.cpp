#include "engine/render/ModelTexture.h"

namespace Brimsel {

// Textures without a device texture (or none at all) sample opaque white.
std::shared_ptr<Platform::Texture2D> GetModelDeviceTexture(const TextureRef& texture)
{
    return texture ? texture->GetDeviceTexture() : nullptr;
}

}  // namespace Brimsel
