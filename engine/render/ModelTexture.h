#pragma once

#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"

namespace Brimsel {

// A texture as materials and property lists hold it: a shared reference to
// the engine texture object.
using TextureRef = SmartPtr<ReferenceCounter>;

}  // namespace Brimsel
