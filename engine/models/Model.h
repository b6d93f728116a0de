#pragma once

#include "engine/core/HashedString.h"
#include "engine/core/Matrix.h"
#include "engine/core/PooledList.h"
#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/models/ModelNodeTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Brimsel {

class Geometry;

struct BoundingBox {
    Vector3 minimum{1e38f, 1e38f, 1e38f};
    Vector3 maximum{-1e38f, -1e38f, -1e38f};
};

// Where a texture's UV offset lives, for code that scrolls it.
struct UVTarget {
    std::uint32_t zero = 0;
    float* firstValue = nullptr;
    std::uint32_t elementCount = 0;
};

class IModelNode : public ReferenceCounter {
public:
    virtual const HashedString& GetName() const = 0;
    virtual void Render(const Matrix44& world) = 0;
    virtual BoundingBox GetBounds() const = 0;
    virtual void GetPropertyTargets(const HashedString& textureName, std::string_view propertyName,
                                    std::vector<UVTarget>& out) const = 0;
    virtual void BindToModel(const ModelNodeTable* table) = 0;
    virtual std::uint32_t GetGeometryCount() const = 0;
    virtual SmartPtr<Geometry> GetGeometry(std::uint32_t index) const = 0;
};

// What the game loads and draws: named node matrices and the meshes on them.
class Model final : public ReferenceCounter {
public:
    explicit Model(HashedString name) : m_name(std::move(name)) {}

    const HashedString& GetName() const { return m_name; }
    void SetNodeTable(ModelNodeTable table) { m_nodeTable = std::move(table); }
    const ModelNodeTable& GetNodeTable() const { return m_nodeTable; }
    // Appends the node and binds it to this model's node table.
    void AddNode(const SmartPtr<IModelNode>& node);
    const std::vector<SmartPtr<IModelNode>>& GetNodes() const { return m_nodes; }
    // Null for a model without nodes.
    SmartPtr<IModelNode> GetRootNode() const;

private:
    HashedString m_name;
    std::vector<SmartPtr<IModelNode>> m_nodes;
    ModelNodeTable m_nodeTable;
};

// Draws the nodes back to front by the depth of their box centres.
void RenderDepthSorted(const Model* model, const Matrix44& world);
inline void RenderDepthSorted(const SmartPtr<Model>& model, const Matrix44& world)
{
    RenderDepthSorted(model.Get(), world);
}

// The fruit and bomb models kept loaded between rounds.
using LoadedModelList = PooledList<SmartPtr<Model>>;
LoadedModelList& GetLoadedModelList();
void ReleaseLoadedModels(LoadedModelList& list);
void ClearLoadedModelList();

}  // namespace Brimsel
