#include "engine/models/ModelCamera.h"

#include "engine/render/MatrixManager.h"

namespace Brimsel {

// Models are drawn with the view and projection the matrix manager holds.
Matrix44 GetModelViewMatrix() { return MatrixManager::View().current; }

Matrix44 GetModelProjectionMatrix() { return MatrixManager::Projection().current; }

}  // namespace Brimsel
