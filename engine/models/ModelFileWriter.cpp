/*
 * Turns a model description into the file bytes that the record readers of ModelLoader take back.
 * BuildModelFileTree writes node and mesh records into the root's payload and puts each material
 * and geometry into a child node, referred to by number. SerializeModelFileNode then flattens the
 * tree, children before payload. PackModelVertices and ModelVertexFormatWord belong together: one
 * gives the bytes, the other the word that describes them.
 */
#include "engine/models/ModelFileWriter.h"

#include "engine/render/VertexFormat.h"
#include "engine/resources/LittleEndian.h"

#include <cstring>

namespace Brimsel {

void PayloadWriter::U16(std::uint16_t value)
{
    std::uint8_t bytes[2];
    LittleEndian::WriteU16(bytes, value);
    m_bytes.insert(m_bytes.end(), bytes, bytes + 2);
}

void PayloadWriter::U32(std::uint32_t value)
{
    std::uint8_t bytes[4];
    LittleEndian::WriteU32(bytes, value);
    m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
}

void PayloadWriter::F32(float value)
{
    std::uint32_t bits = 0;
    // Copies the bit pattern, so 1.0 becomes 0x3F800000 and is stored low byte first.
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void PayloadWriter::Vector(const Vector3& v)
{
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void PayloadWriter::String(std::string_view text)
{
    // The length has 16 bits, so text may be at most 65535 bytes long.
    U16(static_cast<std::uint16_t>(text.size()));
    Bytes(text.data(), text.size());
}

void PayloadWriter::Bytes(const void* data, std::size_t size)
{
    const auto* b = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), b, b + size);
}

// An empty node takes 16 bytes: tag, child count, extra word count and payload size, four each. A
// parent with one such child takes 36, as the child adds a length word and its own 16 bytes.
std::vector<std::uint8_t> SerializeModelFileNode(const ModelFileNode& node)
{
    PayloadWriter out;
    out.U32(node.tag);
    out.U32(static_cast<std::uint32_t>(node.children.size()));
    for (const ModelFileNode& child : node.children) {
        const std::vector<std::uint8_t> bytes = SerializeModelFileNode(child);
        out.U32(static_cast<std::uint32_t>(bytes.size()));
        out.Bytes(bytes.data(), bytes.size());
    }
    out.U32(static_cast<std::uint32_t>(node.extraWords.size()));
    for (std::uint32_t word : node.extraWords)
        out.U32(word);
    out.U32(static_cast<std::uint32_t>(node.payload.size()));
    out.Bytes(node.payload.data(), node.payload.size());
    return out.Take();
}

namespace {

ModelFileNode MaterialNode(const ModelFileMaterial& material)
{
    ModelFileNode node;
    PayloadWriter out;
    out.String(material.name);
    if (material.textureName.empty()) {
        // Reference 0 means no texture; otherwise the texture is child 1 of this node.
        out.U32(0);
    } else {
        ModelFileNode texture;
        PayloadWriter textureOut;
        textureOut.String(material.textureName);
        textureOut.String(material.textureFile);
        texture.payload = textureOut.Take();
        node.children.push_back(std::move(texture));
        out.U32(1);
    }
    out.U32(material.ambience);
    out.U32(material.diffuse);
    out.U32(material.selfIllumination);
    out.U32(material.specular);
    out.F32(material.specularStrength);
    // ReadMaterialRecord takes one more word after the strength.
    out.U32(0);
    node.payload = out.Take();
    return node;
}

ModelFileNode GeometryNode(const ModelFileGeometry& geometry)
{
    PayloadWriter out;
    out.U16(geometry.materialIndex);
    out.U8(geometry.indexDescriptor);
    // Descriptor 0x21 has low nibble 1, so 16-bit indices follow. A low nibble other than 1 or 2
    // writes neither count nor indices, just as ReadIndexStreamRecord reads none.
    const std::uint32_t indexFormat = geometry.indexDescriptor & 0x0Fu;
    if (indexFormat == 1 || indexFormat == 2) {
        out.U32(static_cast<std::uint32_t>(geometry.indices.size()));
        for (std::uint32_t index : geometry.indices) {
            // Format 1 keeps the low 16 bits, so its indices must not exceed 65535.
            if (indexFormat == 1)
                out.U16(static_cast<std::uint16_t>(index));
            else
                out.U32(index);
        }
    }
    out.U8(0);  // no leading words
    out.U32(geometry.formatWord);
    out.U32(geometry.vertexCount);
    // The reader works out the byte count from the format word and the vertex count, so
    // vertexBytes must have exactly that size.
    out.Bytes(geometry.vertexBytes.data(), geometry.vertexBytes.size());
    ModelFileNode node;
    node.payload = out.Take();
    return node;
}

void WriteMatrixRows(PayloadWriter& out, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        out.F32(values[i]);
}

}  // namespace

ModelFileNode BuildModelFileTree(const ModelFileContents& model)
{
    ModelFileNode root;
    PayloadWriter out;
    out.String(model.name);
    out.U32(static_cast<std::uint32_t>(model.nodes.size()));
    for (const ModelFileNodeRecord& record : model.nodes) {
        out.String(record.name);
        // A parent index of -1 goes out as 0xFFFFFFFF, and the reader casts it back.
        out.U32(static_cast<std::uint32_t>(record.parentIndex));
        WriteMatrixRows(out, &record.bindOffset.m[0][0], 16);
        out.Vector(record.translation);
        out.F32(record.rotation.x);
        out.F32(record.rotation.y);
        out.F32(record.rotation.z);
        out.F32(record.rotation.w);
        WriteMatrixRows(out, &record.scale.m[0][0], 9);
    }
    out.U32(static_cast<std::uint32_t>(model.meshes.size()));
    for (const ModelFileMesh& mesh : model.meshes) {
        out.String(mesh.name);
        out.U32(static_cast<std::uint32_t>(mesh.nodeBounds.size()));
        for (const ModelFileNodeBounds& bounds : mesh.nodeBounds) {
            out.String(bounds.nodeName);
            out.Vector(bounds.minimum);
            out.Vector(bounds.maximum);
        }
        out.U32(static_cast<std::uint32_t>(mesh.materials.size()));
        for (const ModelFileMaterial& material : mesh.materials) {
            root.children.push_back(MaterialNode(material));
            // The size is taken after the push, so references count from 1 across all meshes. With
            // two materials and one geometry the first mesh uses 1, 2 and 3, and the next mesh
            // starts at 4.
            out.U32(static_cast<std::uint32_t>(root.children.size()));
        }
        out.U32(static_cast<std::uint32_t>(mesh.geometries.size()));
        for (const ModelFileGeometry& geometry : mesh.geometries) {
            root.children.push_back(GeometryNode(geometry));
            out.U32(static_cast<std::uint32_t>(root.children.size()));
        }
    }
    root.payload = out.Take();
    return root;
}

std::vector<std::uint8_t> WriteModelFile(const ModelFileContents& model)
{
    return SerializeModelFileNode(BuildModelFileTree(model));
}

std::uint32_t ModelVertexFormatWord()
{
    return VertexFormatWord::kFloatTexture | VertexFormatWord::kColour32 | VertexFormatWord::kFloatNormal |
        VertexFormatWord::kFloatPosition;
}

std::vector<std::uint8_t> PackModelVertices(const std::vector<ModelVertex>& vertices)
{
    // Fields are written one by one, so no padding gets in: 8 bytes of UV, 4 of colour and 12 each
    // for normal and position make 36.
    PayloadWriter out;
    for (const ModelVertex& v : vertices) {
        out.F32(v.u);
        out.F32(v.v);
        out.U32(v.colour);
        out.Vector(v.normal);
        out.Vector(v.position);
    }
    return out.Take();
}

}  // namespace Brimsel
