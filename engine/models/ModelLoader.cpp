/*
 * Reads a model file into a Model with its meshes, materials, textures and geometries. LoadModel
 * registers the record readers and starts ResourceLoader; ReadModelRecord then reads the node
 * table and one mesh record after another. A mesh follows references to material and geometry
 * nodes, and a geometry node yields its index stream and then its vertex stream. Fields carry no
 * names, so each reader must take them in the order ModelFileWriter writes them. A record that
 * cannot be read makes the record above it fail too, up to the model.
 */
#include "engine/models/ModelLoader.h"

#include "engine/resources/TextureCache.h"

#include "engine/core/Paths.h"
#include "engine/models/Mesh.h"
#include "engine/models/Model.h"
#include "engine/models/ResourceLoader.h"
#include "engine/render/Effect.h"
#include "engine/render/Geometry.h"
#include "engine/render/IndexStream.h"
#include "engine/render/VertexStream.h"
#include "engine/resources/LittleEndian.h"

#include <memory>

namespace Brimsel {
namespace {

// Bytes of one node-table record and one node-bounds record with empty names.
constexpr std::uint64_t kNodeRecordMinBytes = 2 + 4 + 64 + 12 + 16 + 36;
// A name length of 2 bytes plus two vectors of 12, so a count of 100 needs at least 2600 bytes
// left in the node.
constexpr std::uint64_t kNodeBoundsMinBytes = 2 + 24;

struct MaterialRecord {
    HashedString name;
    TextureRef texture;
    HashedString textureName;
    float unused[2] = {0.0f, 0.0f};
    std::uint8_t alpha = 255;
    std::uint32_t ambience = 0;
    std::uint32_t diffuse = 0;
    std::uint32_t selfIllumination = 0;
    std::uint32_t specular = 0;
    std::uint32_t mode = 2;
    float specularStrength = 0.0f;
    std::uint32_t extraReference = 0;
};

// The low byte comes first and the top byte is dropped: 0x00FF8000 gives 0, about 0.502 and 1.
FloatArray3 ColourToVector(std::uint32_t word)
{
    return FloatArray3{static_cast<float>(word & 0xFFu) / 255.0f, static_cast<float>((word >> 8) & 0xFFu) / 255.0f,
                       static_cast<float>((word >> 16) & 0xFFu) / 255.0f};
}

Vector3 ReadVector3(ResourceLoader& node)
{
    Vector3 v;
    v.x = node.ReadF32();
    v.y = node.ReadF32();
    v.z = node.ReadF32();
    return v;
}

// A texture path from a file stays inside the model's folder.
bool IsContainedRelativePath(const HashedString& path)
{
    const char* text = path.GetText();
    if (text[0] == '/' || text[0] == '\\')
        return false;
    // A ".." segment climbs out of the folder and a colon can name a drive, so either one rejects
    // the path; a leading slash was already refused as absolute.
    for (const HashedString& segment : SplitPath(path)) {
        const std::string_view s(segment.GetText());
        if (s == ".." || s.find(':') != std::string_view::npos)
            return false;
    }
    return true;
}

bool ReadMaterialRecord(ResourceLoader& node, MaterialRecord& material)
{
    material.name = node.ReadString();
    // A material without a texture has no such node, and its texture fields keep their defaults.
    if (ResourceLoader* textureNode = node.ReadReference()) {
        material.textureName = textureNode->ReadString();
        const HashedString file = textureNode->ReadString();
        if (textureNode->Failed() || !IsContainedRelativePath(file))
            return false;
        material.texture = LoadModelTexture(CombinePath(node.GetFolder(), file));
    }
    material.ambience = node.ReadU32() | 0xFFu;
    material.diffuse = node.ReadU32();
    material.selfIllumination = node.ReadU32();
    material.specular = node.ReadU32();
    material.specularStrength = node.ReadF32();
    material.extraReference = node.ReadU32();
    return !node.Failed();
}

// Does nothing when the list lacks the name or the property does not hold a three-float vector.
void SetFloat3(EffectPropertyList& list, const char* name, const FloatArray3& value)
{
    if (EffectProperty* p = list.FindProperty(name))
        if (FloatArray3* v = p->Vector3())
            *v = value;
}

void ApplyMaterial(EffectPropertyList& list, const MaterialRecord& material)
{
    if (EffectProperty* p = list.FindProperty("IsLit"))
        if (std::uint8_t* v = p->Bool())
            *v = 0;
    SetFloat3(list, "Ambience", ColourToVector(material.ambience));
    SetFloat3(list, "Diffuse", ColourToVector(material.diffuse));
    SetFloat3(list, "Specular", ColourToVector(material.specular));
    if (EffectProperty* p = list.FindProperty("SpecularStrength"))
        if (float* v = p->Float())
            *v = material.specularStrength;
    if (EffectProperty* p = list.FindProperty("DiffuseMap"))
        p->SetTexture(material.texture);
}

// Every index of the stream names a vertex the stream holds.
bool IndicesFitVertices(IIndexStream& indices, std::uint32_t vertexCount)
{
    // A stream without an index source, such as the IndexStreamEmpty made below, has no indices to
    // compare and passes.
    auto* basic = dynamic_cast<IndexStreamBasic*>(&indices);
    if (basic == nullptr || !basic->GetSource())
        return true;
    IIndexSource& source = *basic->GetSource();
    const std::uint8_t* bytes = source.GetData();
    const std::uint32_t size = source.GetIndexSize();
    for (std::uint32_t i = 0; i < source.GetIndexCount(); ++i) {
        const std::uint8_t* b = bytes + std::uint64_t{i} * size;
        const std::uint32_t index = size == 2 ? LittleEndian::ReadU16(b) : LittleEndian::ReadU32(b);
        // With 4 vertices the indices 0 to 3 pass and 4 fails; one index out of range refuses the
        // whole stream.
        if (index >= vertexCount)
            return false;
    }
    return true;
}

// The high nibble picks the primitive, so 0x21 gives a triangle list; a nibble outside 2 to 6
// gives a triangle strip.
PrimitiveType PrimitiveOfDescriptor(std::uint8_t descriptor)
{
    switch (descriptor >> 4) {
    case 0x2: return PrimitiveType::TriangleList;
    case 0x3: return PrimitiveType::TriangleFan;
    case 0x4: return PrimitiveType::LineStrip;
    case 0x5: return PrimitiveType::LineList;
    case 0x6: return PrimitiveType::PointList;
    default: return PrimitiveType::TriangleStrip;
    }
}

}  // namespace

// Built on the first call and then shared. The names must match those that ApplyMaterial and
// Mesh::AddTextureTarget look up, since a missing name is passed over there without an error.
const std::vector<PropertySpec>& GetMaterialSchema()
{
    static const std::vector<PropertySpec> schema{MakePropertySpec("DiffuseMap", ParameterKind::Texture2D),
                                                  MakePropertySpec("UVWOffset", ParameterKind::Float3, 3),
                                                  MakePropertySpec("Alpha", ParameterKind::Float),
                                                  MakePropertySpec("Ambience", ParameterKind::Float3),
                                                  MakePropertySpec("Diffuse", ParameterKind::Float3),
                                                  MakePropertySpec("SelfIllum", ParameterKind::Float3),
                                                  MakePropertySpec("Specular", ParameterKind::Float3),
                                                  MakePropertySpec("SpecularStrength", ParameterKind::Float),
                                                  MakePropertySpec("IsLit", ParameterKind::Bool)};
    return schema;
}

TextureRef LoadModelTexture(const HashedString& path) { return TextureCache::Instance().GetTexture(path.GetText()); }

// Readers are registered by type, so this has to run before a file is loaded; LoadModel does it on
// every call.
void RegisterModelLoaders()
{
    ResourceLoader::RegisterLoader<Model>(&ReadModelRecord);
    ResourceLoader::RegisterLoader<Mesh>(&ReadMeshRecord);
    ResourceLoader::RegisterLoader<IVertexStream>(&ReadVertexStreamRecord);
    ResourceLoader::RegisterLoader<IIndexStream>(&ReadIndexStreamRecord);
}

SmartPtr<Model> LoadModel(const char* path)
{
    RegisterModelLoaders();
    return ResourceLoader::LoadFile(path);
}

SmartPtr<Model> ReadModelRecord(ResourceLoader& node)
{
    SmartPtr<Model> model(new Model(node.ReadString()));
    const std::uint32_t nodeCount = node.ReadU32();
    // A count from the file is held against the bytes left before memory is taken for it. A record
    // needs at least 134 bytes, so 10 nodes need 1340; the product is 64 bits wide and cannot
    // wrap.
    if (node.Failed() || !node.HasBytes(nodeCount * kNodeRecordMinBytes))
        return SmartPtr<Model>();
    ModelNodeTable table;
    table.records.resize(nodeCount);
    for (ModelNodeRecord& record : table.records) {
        record.name = node.ReadString();
        // 0xFFFFFFFF becomes -1, the writer's default parent index.
        record.parentIndex = static_cast<std::int32_t>(node.ReadU32());
        for (auto& row : record.bindOffset.m)
            for (float& v : row)
                v = node.ReadF32();
        record.translation = ReadVector3(node);
        record.rotation.x = node.ReadF32();
        record.rotation.y = node.ReadF32();
        record.rotation.z = node.ReadF32();
        record.rotation.w = node.ReadF32();
        for (auto& row : record.scale.m)
            for (float& v : row)
                v = node.ReadF32();
    }
    // Parent indices come from the file, so they are checked before ComputeNodeMatrices works on
    // the table.
    if (node.Failed() || !HasValidParents(table.records))
        return SmartPtr<Model>();
    ComputeNodeMatrices(table);
    // The table goes in before the meshes, because AddNode binds each mesh to it and looks up node
    // names at once.
    model->SetNodeTable(std::move(table));

    const std::uint32_t meshCount = node.ReadU32();
    if (node.Failed() || meshCount > kMaxMeshesPerModel)
        return SmartPtr<Model>();
    for (std::uint32_t i = 0; i < meshCount; ++i) {
        SmartPtr<Mesh> mesh = node.ReadRecord<Mesh>();
        // One unreadable mesh discards the whole model, including the meshes read so far.
        if (!mesh || node.Failed())
            return SmartPtr<Model>();
        model->AddNode(mesh);
    }
    return model;
}

SmartPtr<Mesh> ReadMeshRecord(ResourceLoader& node)
{
    SmartPtr<Mesh> mesh(new Mesh(node.ReadString(), nullptr));
    const std::uint32_t boundsCount = node.ReadU32();
    if (node.Failed() || !node.HasBytes(boundsCount * kNodeBoundsMinBytes))
        return SmartPtr<Mesh>();
    for (std::uint32_t i = 0; i < boundsCount; ++i) {
        MeshNodeBounds bounds;
        bounds.nodeName = node.ReadString();
        bounds.minimum = ReadVector3(node);
        bounds.maximum = ReadVector3(node);
        mesh->AddNodeBounds(std::move(bounds));
    }

    const std::uint32_t materialCount = node.ReadU32();
    if (node.Failed() || !node.HasBytes(materialCount * std::uint64_t{4}))
        return SmartPtr<Mesh>();
    std::vector<SmartPtr<SharedEffectProperties>> materials;
    materials.reserve(materialCount);
    for (std::uint32_t i = 0; i < materialCount; ++i) {
        ResourceLoader* materialNode = node.ReadReference();
        MaterialRecord material;
        if (materialNode == nullptr || !ReadMaterialRecord(*materialNode, material))
            return SmartPtr<Mesh>();
        // Materials with the same name share one list, and the last one read sets its values.
        SmartPtr<SharedEffectProperties> properties = mesh->GetMaterialProperties(GetMaterialSchema(), material.name);
        ApplyMaterial(*properties, material);
        // FindMaterial cannot return null here, as the call above has made sure of the entry.
        if (!material.textureName.IsEmpty())
            mesh->AddTextureTarget(*mesh->FindMaterial(material.name), material.textureName);
        // Pushed once per record, even for a repeated name, so that positions match the material
        // indices in the geometry nodes.
        materials.push_back(properties);
    }

    const std::uint32_t geometryCount = node.ReadU32();
    if (node.Failed() || !node.HasBytes(geometryCount * std::uint64_t{4}))
        return SmartPtr<Mesh>();
    for (std::uint32_t i = 0; i < geometryCount; ++i) {
        ResourceLoader* geometryNode = node.ReadReference();
        if (geometryNode == nullptr)
            return SmartPtr<Mesh>();
        const std::uint16_t materialIndex = geometryNode->ReadU16();
        // Material indices count from 0, and one past the list falls back to the mesh's own
        // properties instead of failing the load.
        const SmartPtr<SharedEffectProperties> properties =
            materialIndex < materials.size() ? materials[materialIndex] : mesh->GetMeshProperties();
        SmartPtr<IIndexStream> indices = geometryNode->ReadRecord<IIndexStream>();
        // The vertex record follows the index record in the same node, so it can be read only once
        // the indices have been taken.
        SmartPtr<IVertexStream> vertices = indices ? geometryNode->ReadRecord<IVertexStream>() : nullptr;
        // The index check needs both streams, which is why it happens here and not in
        // ReadIndexStreamRecord.
        if (!indices || !vertices || geometryNode->Failed() ||
            !IndicesFitVertices(*indices, vertices->GetVertexCount()))
            return SmartPtr<Mesh>();
        SmartPtr<GeometryBinding> binding(new GeometryBinding());
        binding->AddVertexStream(vertices);
        binding->SetIndexStream(indices, "");
        binding->SetEffectGroup(GetDefaultEffectGroup());
        SmartPtr<Geometry> geometry(new Geometry(binding, properties));
        // The records are fetched after the effect group is set. A geometry whose first record has
        // no effect is still added, but no current effect is chosen here.
        const std::vector<EffectRecord>& records = binding->GetEffectRecords();
        if (!records.empty() && records.front().effect)
            geometry->SetCurrentEffect(0);
        mesh->AddGeometry(geometry);
    }
    return node.Failed() ? SmartPtr<Mesh>() : mesh;
}

SmartPtr<IIndexStream> ReadIndexStreamRecord(ResourceLoader& node)
{
    const std::uint8_t descriptor = node.ReadU8();
    if (node.Failed())
        return SmartPtr<IIndexStream>();
    const PrimitiveType type = PrimitiveOfDescriptor(descriptor);
    const std::uint32_t format = descriptor & 0x0Fu;
    // No count or indices follow for these formats, and reading on would take bytes of the vertex
    // record.
    if (format != 1 && format != 2)
        return SmartPtr<IIndexStream>(new IndexStreamEmpty(type));
    const std::uint32_t indexSize = format == 1 ? 2 : 4;
    const std::uint32_t count = node.ReadU32();
    // Widened before multiplying: a count of 0x80000001 with 2-byte indices would wrap to 2 in 32
    // bits and could pass the check below.
    const std::uint64_t length = std::uint64_t{count} * indexSize;
    if (node.Failed() || !node.HasBytes(length))
        return SmartPtr<IIndexStream>();
    auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
    if (!node.ReadBytes(bytes.get(), length))
        return SmartPtr<IIndexStream>();
    SmartPtr<IndexStreamBasic> stream(new IndexStreamBasic());
    stream->SetSource(SmartPtr<IIndexSource>(new IndexSourcePSP(std::move(bytes), count, indexSize, type)));
    return stream;
}

SmartPtr<IVertexStream> ReadVertexStreamRecord(ResourceLoader& node)
{
    // The first byte tells how many words to skip; they are read just to reach the format word.
    // The writer puts 0 here.
    const std::uint8_t ignoredCount = node.ReadU8();
    for (std::uint32_t i = 0; i < ignoredCount; ++i)
        node.ReadU32();
    const std::uint32_t word = node.ReadU32();
    const std::uint32_t count = node.ReadU32();
    // The record holds no byte length, so it is worked out from the format's vertex size: 100
    // vertices of 36 bytes need 3600.
    const std::uint64_t length = std::uint64_t{count} * GetPackedVertexSize(word);
    // Only layouts whose every byte is described can be drawn safely.
    if (node.Failed() || !IsSupportedVertexFormat(word) || !node.HasBytes(length) || length > UINT32_MAX)
        return SmartPtr<IVertexStream>();
    auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
    if (!node.ReadBytes(bytes.get(), length))
        return SmartPtr<IVertexStream>();
    SmartPtr<VertexStreamBasic> stream(new VertexStreamBasic());
    stream->SetSource(SmartPtr<IVertexSource>(new PSPVertexDataSource(word, count, std::move(bytes))));
    return stream;
}

}  // namespace Brimsel
