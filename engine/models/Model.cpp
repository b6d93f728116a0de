/*
 * Keeps a model's nodes and draws them in depth order. RenderDepthSorted projects each node's box
 * centre with the current camera, sorts by that depth in a shared scratch array and then renders
 * the nodes. The array works as a stack for nested calls: a call that fits claims its pairs and
 * gives them back at the end.
 */
#include "engine/models/Model.h"

#include "engine/models/ModelCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brimsel {
namespace {

struct DepthPair {
    IModelNode* node;
    float depth;
};

constexpr std::uint32_t kScratchPairs = 1024;

struct RenderDepthSortedScratch {
    DepthPair pairs[kScratchPairs];
    // Index of the first free pair; 0 when no sort is running.
    std::uint32_t start = 0;
};

RenderDepthSortedScratch g_scratch;

// Back to front; a depth that is not a number (a centre on the eye plane)
// sorts as the nearest so that the order stays well defined.
float SortKey(float depth) { return std::isnan(depth) ? -std::numeric_limits<float>::infinity() : depth; }

void SortAndRender(DepthPair* pairs, std::uint32_t n, const Matrix44& world)
{
    std::sort(pairs, pairs + n,
              [](const DepthPair& a, const DepthPair& b) { return SortKey(a.depth) > SortKey(b.depth); });
    for (std::uint32_t i = 0; i < n; ++i)
        pairs[i].node->Render(world);
}

}  // namespace

void Model::AddNode(const SmartPtr<IModelNode>& node)
{
    if (!node)
        return;
    m_nodes.push_back(node);
    // The node keeps this address and looks its names up at once, so SetNodeTable has to come
    // before AddNode.
    node->BindToModel(&m_nodeTable);
}

SmartPtr<IModelNode> Model::GetRootNode() const { return m_nodes.empty() ? SmartPtr<IModelNode>() : m_nodes.front(); }

void RenderDepthSorted(const Model* model, const Matrix44& world)
{
    if (model == nullptr || model->GetNodes().empty())
        return;
    const std::vector<SmartPtr<IModelNode>>& nodes = model->GetNodes();
    if (nodes.size() == 1) {
        nodes.front()->Render(world);
        return;
    }
    Matrix44 m;
    Matrix44::Multiply(m, world, GetModelViewMatrix());
    Matrix44::Multiply(m, m, GetModelProjectionMatrix());

    const auto n = static_cast<std::uint32_t>(nodes.size());
    // Nested calls take the pairs after their caller's; past the shared
    // array's end a call sorts in a buffer of its own.
    std::vector<DepthPair> overflow;
    // With 1000 pairs claimed, 24 more nodes fit; a call with 25 uses its own buffer and leaves
    // start alone.
    const std::uint32_t start = g_scratch.start;
    DepthPair* pairs = nullptr;
    if (n <= kScratchPairs - start) {
        pairs = g_scratch.pairs + start;
        g_scratch.start = start + n;
    } else {
        overflow.resize(n);
        pairs = overflow.data();
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const BoundingBox box = nodes[i]->GetBounds();
        const float px = (box.minimum.x + box.maximum.x) * 0.5f;
        const float py = (box.minimum.y + box.maximum.y) * 0.5f;
        const float pz = (box.minimum.z + box.maximum.z) * 0.5f;
        // The centre is taken as a row vector with w 1; after the division by w, a larger depth is
        // drawn earlier.
        const float z = px * m.m[0][2] + py * m.m[1][2] + pz * m.m[2][2] + m.m[3][2];
        const float w = px * m.m[0][3] + py * m.m[1][3] + pz * m.m[2][3] + m.m[3][3];
        pairs[i] = DepthPair{nodes[i].Get(), z / w};
    }
    SortAndRender(pairs, n, world);
    // Given back only after drawing, since a nested call must not overwrite pairs that
    // SortAndRender is still walking.
    g_scratch.start = start;
}

LoadedModelList& GetLoadedModelList()
{
    static LoadedModelList list;
    return list;
}

void ReleaseLoadedModels(LoadedModelList& list) { list.Clear(); }

void ClearLoadedModelList() { ReleaseLoadedModels(GetLoadedModelList()); }

}  // namespace Brimsel
