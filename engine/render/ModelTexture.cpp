#include "engine/render/ModelTexture.h"

namespace Brimsel {

// Null until engine textures hand out their device textures here.
std::shared_ptr<Platform::Texture2D> GetModelDeviceTexture(const TextureRef& texture)
{
    (void)texture;
    return nullptr;
}

}  // namespace Brimsel
