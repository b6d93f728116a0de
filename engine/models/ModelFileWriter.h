#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brimsel {

// Little-endian payload bytes of a model file node.
class PayloadWriter {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void F32(float value);
    void Vector(const Vector3& v);
    // u16 length, then the bytes.
    void String(std::string_view text);
    void Bytes(const void* data, std::size_t size);

    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// One node as it is laid out in the file.
struct ModelFileNode {
    std::uint32_t tag = 0;
    std::vector<ModelFileNode> children;
    std::vector<std::uint32_t> extraWords;
    std::vector<std::uint8_t> payload;
};

std::vector<std::uint8_t> SerializeModelFileNode(const ModelFileNode& node);

// A model as the writer takes it.
struct ModelFileNodeRecord {
    std::string name;
    std::int32_t parentIndex = -1;
    Matrix44 bindOffset = Matrix44::Identity();
    Vector3 translation;
    Quaternion rotation;
    Matrix33 scale = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

struct ModelFileNodeBounds {
    std::string nodeName;
    Vector3 minimum;
    Vector3 maximum;
};

struct ModelFileMaterial {
    std::string name;
    std::string textureName;  // empty: no texture reference
    std::string textureFile;  // relative to the model's folder
    std::uint32_t ambience = 0xFFFFFFFFu;
    std::uint32_t diffuse = 0xFFFFFFFFu;
    std::uint32_t selfIllumination = 0;
    std::uint32_t specular = 0;
    float specularStrength = 0.0f;
};

struct ModelFileGeometry {
    std::uint16_t materialIndex = 0;
    // High nibble the primitive, low nibble 1 for 16-bit, 2 for 32-bit indices.
    std::uint8_t indexDescriptor = 0x21;
    std::vector<std::uint32_t> indices;
    std::uint32_t formatWord = 0;
    std::uint32_t vertexCount = 0;
    std::vector<std::uint8_t> vertexBytes;
};

struct ModelFileMesh {
    std::string name;
    std::vector<ModelFileNodeBounds> nodeBounds;
    std::vector<ModelFileMaterial> materials;
    std::vector<ModelFileGeometry> geometries;
};

struct ModelFileContents {
    std::string name;
    std::vector<ModelFileNodeRecord> nodes;
    std::vector<ModelFileMesh> meshes;
};

// The node tree of a model: the root's payload is the model record, its
// children the materials and geometries it refers to.
ModelFileNode BuildModelFileTree(const ModelFileContents& model);
std::vector<std::uint8_t> WriteModelFile(const ModelFileContents& model);

// The vertex bytes of one layout, for builders of meshes: float UVs, a
// 32-bit R, G, B, A colour, float normal and float position, in file order.
struct ModelVertex {
    float u = 0, v = 0;
    std::uint32_t colour = 0xFFFFFFFFu;  // bytes R, G, B, A from the low byte up
    Vector3 normal;
    Vector3 position;
};
std::uint32_t ModelVertexFormatWord();
std::vector<std::uint8_t> PackModelVertices(const std::vector<ModelVertex>& vertices);

}  // namespace Brimsel
