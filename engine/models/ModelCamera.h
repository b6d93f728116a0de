#pragma once

#include "engine/core/Matrix.h"

namespace Brimsel {

// The current view and projection matrices that meshes draw with.
Matrix44 GetModelViewMatrix();
Matrix44 GetModelProjectionMatrix();

}  // namespace Brimsel
