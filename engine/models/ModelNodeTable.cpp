/*
 * Turns node records into matrices and looks nodes up by name. ComputeNodeMatrices does not check
 * the parent links itself, so a table goes through HasValidParents first. Local matrices come
 * straight from the records, and world and final matrices are then built from them.
 */
#include "engine/models/ModelNodeTable.h"

bool HasValidParents(const std::vector<ModelNodeRecord>& records)
{
    const auto count = static_cast<std::int64_t>(records.size());
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t node = i;
        // A chain longer than the table has gone round a cycle.
        for (std::int64_t steps = 0;; ++steps) {
            // With two nodes that name each other, the walk goes 0, 1, 0 and is refused when steps
            // reaches 2, the table size.
            const std::int32_t parent = records[static_cast<std::size_t>(node)].parentIndex;
            if (parent < 0)
                break;
            if (parent >= count || parent == node || steps >= count)
                return false;
            node = parent;
        }
    }
    return true;
}

Matrix44 LocalNodeMatrix(const ModelNodeRecord& record)
{
    Matrix44 scale = Matrix44::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scale.m[r][c] = record.scale.m[r][c];

    // Row vectors: the rotation is the transpose of the column-vector form.
    const Matrix33 turn = record.rotation.ToMatrix33Homogeneous();
    Matrix44 rotation = Matrix44::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation.m[r][c] = turn.m[c][r];

    Matrix44 local;
    Matrix44::Multiply(local, scale, rotation);
    Matrix44::Multiply(local, local, Matrix44::FromTranslation(record.translation));
    return local;
}

void ComputeNodeMatrices(ModelNodeTable& table)
{
    const std::size_t count = table.records.size();
    table.local.resize(count);
    table.world.resize(count);
    table.final.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        table.local[i] = LocalNodeMatrix(table.records[i]);
    // Needs every local matrix filled already, since a parent may stand after its child in the
    // table. A node 2 under 1 under 0 gets local[2] x local[1] x local[0].
    for (std::size_t i = 0; i < count; ++i) {
        Matrix44 world = table.local[i];
        std::int32_t parent = table.records[i].parentIndex;
        for (std::size_t steps = 0; parent >= 0 && static_cast<std::size_t>(parent) < count && steps < count; ++steps) {
            Matrix44::Multiply(world, world, table.local[static_cast<std::size_t>(parent)]);
            parent = table.records[static_cast<std::size_t>(parent)].parentIndex;
        }
        table.world[i] = world;
        // With row vectors the left factor acts first, so the bind offset applies before the
        // node's world matrix.
        Matrix44::Multiply(table.final[i], table.records[i].bindOffset, world);
    }
}

std::int32_t FindNodeIndex(const ModelNodeTable& table, const HashedString& name)
{
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        if (table.records[i].name == name)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}
