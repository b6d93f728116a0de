/*
 * Declares the mesh node that a model draws, together with the node bounds and material entries it
 * is built from. A mesh is first filled with bounds, materials and geometries, and Model::AddNode
 * then binds it to the model's node table. From then on Render and GetBounds read matrices through
 * the table pointer, so the table must stay alive as long as they are called.
 */
#pragma once

#include "engine/models/Model.h"
#include "engine/render/EffectPropertyList.h"
#include "engine/render/Geometry.h"

#include <map>
#include <vector>

namespace Brimsel {

struct MeshNodeBounds {
    HashedString nodeName;
    Vector3 minimum;
    Vector3 maximum;
    // Set by BindToModel; a negative value stands for no node, and NodeMatrix then returns null.
    std::int32_t nodeIndex = -1;
};

// Geometries with their materials, drawn at a node of a model.
class Mesh final : public IModelNode {
public:
    struct MaterialEntry {
        SmartPtr<SharedEffectProperties> properties;
        std::map<HashedString, EffectProperty*> textureTargets;  // the material's "UVWOffset"
    };

    Mesh(HashedString name, SmartPtr<SharedEffectProperties> parentProperties);

    const HashedString& GetName() const override { return m_name; }
    void Render(const Matrix44& world) override;
    BoundingBox GetBounds() const override;
    void GetPropertyTargets(const HashedString& textureName, std::string_view propertyName,
                            std::vector<UVTarget>& out) const override;
    void BindToModel(const ModelNodeTable* table) override;
    std::uint32_t GetGeometryCount() const override { return static_cast<std::uint32_t>(m_geometries.size()); }
    SmartPtr<Geometry> GetGeometry(std::uint32_t index) const override;

    void AddNodeBounds(MeshNodeBounds bounds) { m_nodeBounds.push_back(std::move(bounds)); }
    const std::vector<MeshNodeBounds>& GetNodeBounds() const { return m_nodeBounds; }
    void AddGeometry(const SmartPtr<Geometry>& geometry) { m_geometries.push_back(geometry); }

    // The entry's properties, made (over the previous ones, or the mesh's)
    // unless they already define every name of the schema.
    SmartPtr<SharedEffectProperties>& GetMaterialProperties(const std::vector<PropertySpec>& schema,
                                                            const HashedString& materialName);
    // Null for an unknown name. The pointer stays good while further materials are added, as a map
    // does not move its entries.
    MaterialEntry* FindMaterial(const HashedString& materialName);
    // Call this after GetMaterialProperties, since the pointer is taken from the list the entry
    // holds at that moment.
    void AddTextureTarget(MaterialEntry& entry, const HashedString& textureName);

    const SmartPtr<SharedEffectProperties>& GetMeshProperties() const { return m_meshProperties; }

private:
    const Matrix44* NodeMatrix(const MeshNodeBounds& bounds, const std::vector<Matrix44>& matrices) const;

    HashedString m_name;
    std::vector<MeshNodeBounds> m_nodeBounds;
    std::vector<SmartPtr<Geometry>> m_geometries;
    SmartPtr<SharedEffectProperties> m_meshProperties;
    std::map<HashedString, MaterialEntry> m_materials;
    // Not owned, and null until BindToModel is called.
    const ModelNodeTable* m_nodeTable = nullptr;
    // These four point into m_meshProperties, which keeps them alive and is not replaced after
    // construction.
    EffectProperty* m_world = nullptr;
    EffectProperty* m_view = nullptr;
    EffectProperty* m_projection = nullptr;
    EffectProperty* m_worldViewProjection = nullptr;
};

// The descriptions of a mesh's own matrices.
const std::vector<PropertySpec>& GetMeshMatrixSchema();

}  // namespace Brimsel
