#pragma once

#include "engine/core/HashedString.h"
#include "engine/core/Matrix.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <vector>

struct ModelNodeRecord {
    HashedString name;
    std::int32_t parentIndex = -1;  // negative for a root
    Matrix44 bindOffset = Matrix44::Identity();
    Vector3 translation;
    Quaternion rotation;
    Matrix33 scale = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

// A model's named nodes and, per node, its local, world and final matrix.
struct ModelNodeTable {
    std::vector<ModelNodeRecord> records;
    std::vector<Matrix44> local;
    std::vector<Matrix44> world;
    std::vector<Matrix44> final;
};

// True when every parent index is negative or names another node, and every
// chain of parents ends.
bool HasValidParents(const std::vector<ModelNodeRecord>& records);
// Sizes the matrix arrays and fills them; the parents must be valid.
void ComputeNodeMatrices(ModelNodeTable& table);
// Scale x rotation x translation, for row vectors.
Matrix44 LocalNodeMatrix(const ModelNodeRecord& record);
// The first node of that name, else -1.
std::int32_t FindNodeIndex(const ModelNodeTable& table, const HashedString& name);
