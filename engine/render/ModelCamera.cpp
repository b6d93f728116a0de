#include "engine/render/ModelCamera.h"

namespace Brimsel {

// Identity until the matrix manager supplies the current view and projection.
Matrix44 GetModelViewMatrix()
{
    return Matrix44::Identity();
}

Matrix44 GetModelProjectionMatrix()
{
    return Matrix44::Identity();
}

}  // namespace Brimsel
