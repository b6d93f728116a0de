#include "engine/render/Texture.h"

namespace Brimsel {

Texture::~Texture() = default;

}  // namespace Brimsel
