/*
 * Defines Texture's destructor out of line, with the default behaviour.
 */
#include "engine/resources/Texture.h"

namespace Brimsel {

Texture::~Texture() = default;

}  // namespace Brimsel
