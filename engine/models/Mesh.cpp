/*
 * Draws a group of geometries at a node of a model and keeps the effect properties they draw with.
 * The constructor looks up the matrix properties once, and Render writes through those pointers
 * before it draws. BindToModel turns node names into indices, which Render and GetBounds use to
 * pick matrices from the model's table. Material property lists are layered over the mesh's list,
 * and GetPropertyTargets hands out their UV offsets.
 */
#include "engine/models/Mesh.h"

#include "engine/models/ModelCamera.h"

namespace Brimsel {
namespace {

// Grows the box to take in p. A fresh BoundingBox has its minimum at 1e38 and its maximum at
// -1e38, so the first point sets both ends.
void Widen(BoundingBox& box, const Vector3& p)
{
    Vector3::Min(box.minimum, box.minimum, p);
    Vector3::Max(box.maximum, box.maximum, p);
}

}  // namespace

const std::vector<PropertySpec>& GetMeshMatrixSchema()
{
    static const std::vector<PropertySpec> schema{MakePropertySpec("World", ParameterKind::Matrix),
                                                  MakePropertySpec("SceneCamera.View", ParameterKind::Matrix),
                                                  MakePropertySpec("SceneCamera.Projection", ParameterKind::Matrix),
                                                  MakePropertySpec("WorldViewProjection", ParameterKind::Matrix)};
    return schema;
}

Mesh::Mesh(HashedString name, SmartPtr<SharedEffectProperties> parentProperties) : m_name(std::move(name))
{
    const std::vector<PropertySpec>& schema = GetMeshMatrixSchema();
    // The parent's list is shared only when it has every matrix of the schema; one missing name
    // gives the mesh a list of its own, created over the parent.
    bool parentHasAll = parentProperties != nullptr;
    for (const PropertySpec& description : schema) {
        if (parentHasAll && parentProperties->FindProperty(description.name->GetText()) == nullptr)
            parentHasAll = false;
    }
    if (parentHasAll) {
        m_meshProperties = parentProperties;
    } else {
        m_meshProperties = SmartPtr<SharedEffectProperties>(new SharedEffectProperties());
        m_meshProperties->Create(schema, parentProperties);
    }
    m_world = m_meshProperties->FindProperty("World");
    m_view = m_meshProperties->FindProperty("SceneCamera.View");
    m_projection = m_meshProperties->FindProperty("SceneCamera.Projection");
    m_worldViewProjection = m_meshProperties->FindProperty("WorldViewProjection");
}

// Null for an unbound mesh, a negative index or an index past the matrices; callers then go
// without a node matrix.
const Matrix44* Mesh::NodeMatrix(const MeshNodeBounds& bounds, const std::vector<Matrix44>& matrices) const
{
    if (m_nodeTable == nullptr || bounds.nodeIndex < 0 || static_cast<std::size_t>(bounds.nodeIndex) >= matrices.size())
        return nullptr;
    return &matrices[static_cast<std::size_t>(bounds.nodeIndex)];
}

void Mesh::Render(const Matrix44& world)
{
    Matrix44 placed = world;
    // Only a mesh with exactly one bounds entry moves with its node; with none or several, the
    // caller's world matrix is used as it is.
    if (m_nodeBounds.size() == 1 && m_nodeTable != nullptr) {
        if (const Matrix44* final = NodeMatrix(m_nodeBounds.front(), m_nodeTable->final))
            Matrix44::Multiply(placed, world, *final);
    }
    const Matrix44 view = GetModelViewMatrix();
    const Matrix44 projection = GetModelProjectionMatrix();
    Matrix44 worldViewProjection;
    // Points are row vectors, so the product runs world, view, projection from left to right.
    Matrix44::Multiply(worldViewProjection, placed, view);
    Matrix44::Multiply(worldViewProjection, worldViewProjection, projection);
    EffectPropertyList::SetMatrix(m_world, placed);
    EffectPropertyList::SetMatrix(m_view, view);
    EffectPropertyList::SetMatrix(m_projection, projection);
    EffectPropertyList::SetMatrix(m_worldViewProjection, worldViewProjection);
    for (const SmartPtr<Geometry>& geometry : m_geometries)
        geometry->Draw();
}

// An empty bounds list returns the inverted starting box, whose centre still works out as 0, 0, 0
// in RenderDepthSorted.
BoundingBox Mesh::GetBounds() const
{
    BoundingBox box;
    for (const MeshNodeBounds& bounds : m_nodeBounds) {
        const Matrix44* world = m_nodeTable != nullptr ? NodeMatrix(bounds, m_nodeTable->world) : nullptr;
        const Matrix44 identity = Matrix44::Identity();
        const Matrix44& m = world != nullptr ? *world : identity;
        Widen(box, Matrix44::TransformPoint(m, bounds.minimum));
        Widen(box, Matrix44::TransformPoint(m, bounds.maximum));
    }
    return box;
}

void Mesh::GetPropertyTargets(const HashedString& textureName, std::string_view propertyName,
                              std::vector<UVTarget>& out) const
{
    if (propertyName != "UVWOffset")
        return;
    for (const auto& [name, entry] : m_materials) {
        auto target = entry.textureTargets.find(textureName);
        if (target == entry.textureTargets.end() || target->second == nullptr)
            continue;
        // The pointer leads straight into the material's property, so writing through it changes
        // the value the material holds.
        if (FloatArray3* first = target->second->Vector3())
            out.push_back(UVTarget{0, first->data(), target->second->GetElementCount()});
    }
}

void Mesh::BindToModel(const ModelNodeTable* table)
{
    m_nodeTable = table;
    // Names are resolved once, here, so the bounds must be added and the table filled beforehand;
    // bounds added later keep the index they came with.
    for (MeshNodeBounds& bounds : m_nodeBounds)
        bounds.nodeIndex = table != nullptr ? FindNodeIndex(*table, bounds.nodeName) : -1;
}

SmartPtr<Geometry> Mesh::GetGeometry(std::uint32_t index) const
{
    return index < m_geometries.size() ? m_geometries[index] : SmartPtr<Geometry>();
}

SmartPtr<SharedEffectProperties>& Mesh::GetMaterialProperties(const std::vector<PropertySpec>& schema,
                                                              const HashedString& materialName)
{
    auto found = m_materials.find(materialName);
    if (found != m_materials.end() && found->second.properties) {
        bool definesAll = true;
        for (const PropertySpec& description : schema) {
            if (found->second.properties->FindProperty(description.name->GetText()) == nullptr)
                definesAll = false;
        }
        if (definesAll)
            return found->second.properties;
    }
    // A new name gets a list over the mesh's; a known one whose list lacks a name of the schema
    // gets a new list over its old one.
    MaterialEntry& entry = m_materials[materialName];
    SmartPtr<SharedEffectProperties> parent = entry.properties ? entry.properties : m_meshProperties;
    SmartPtr<SharedEffectProperties> properties(new SharedEffectProperties());
    properties->Create(schema, parent);
    entry.properties = properties;
    return entry.properties;
}

Mesh::MaterialEntry* Mesh::FindMaterial(const HashedString& materialName)
{
    auto found = m_materials.find(materialName);
    return found != m_materials.end() ? &found->second : nullptr;
}

void Mesh::AddTextureTarget(MaterialEntry& entry, const HashedString& textureName)
{
    entry.textureTargets[textureName] = entry.properties ? entry.properties->FindProperty("UVWOffset") : nullptr;
}

}  // namespace Brimsel
