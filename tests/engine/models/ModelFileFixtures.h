/*
 * Builds in memory the contents that the model file tests write out, damage and load again. It
 * returns a fresh value on each call, so a test may change its copy freely. The names, counts,
 * index order and vertex bytes are repeated as expected results in those tests, so a change here
 * needs a matching change there.
 */
#pragma once

#include "engine/models/ModelFileWriter.h"

#include <cstring>

// A small model that uses every kind of record: two nodes, a textured mesh
// on one node, and a mesh with two materials, a geometry on its own matrix
// properties and the non-indexed and 32-bit index streams.
inline Brimsel::ModelFileContents SampleModelContents()
{
    using namespace Brimsel;
    ModelFileContents model;
    model.name = "Sample";
    ModelFileNodeRecord root;
    root.name = "Root";
    root.translation = Vector3{0, 5, 0};
    ModelFileNodeRecord child;
    child.name = "Child";
    child.parentIndex = 0;
    child.translation = Vector3{1, 0, 0};
    model.nodes = {root, child};

    std::vector<ModelVertex> quad(4);
    // The two bits of i choose the corner: i = 2 gives u 0 and v 1, hence position (-0.5, 0.5, 0).
    // Colours differ too, so a mixed-up vertex order shows in the bytes.
    for (int i = 0; i < 4; ++i) {
        quad[i].u = static_cast<float>(i & 1);
        quad[i].v = static_cast<float>(i >> 1);
        quad[i].colour = 0xFF000000u | static_cast<std::uint32_t>(i * 40);
        quad[i].normal = Vector3{0, 0, 1};
        quad[i].position = Vector3{quad[i].u - 0.5f, quad[i].v - 0.5f, 0};
    }

    ModelFileMesh body;
    body.name = "Body";
    body.nodeBounds = {ModelFileNodeBounds{"Child", {-1, -1, -1}, {1, 1, 1}}};
    ModelFileMaterial skin;
    skin.name = "Skin";
    skin.textureName = "apple";
    skin.textureFile = "apple.tex";
    skin.diffuse = 0x00FF8000u;
    skin.specularStrength = 0.5f;
    body.materials = {skin};
    ModelFileGeometry list;
    list.indexDescriptor = 0x21;
    list.indices = {0, 1, 2, 2, 1, 3};
    list.formatWord = ModelVertexFormatWord();
    list.vertexCount = 4;
    list.vertexBytes = PackModelVertices(quad);
    body.geometries = {list};

    ModelFileMesh extras;
    extras.name = "Extras";
    extras.nodeBounds = {ModelFileNodeBounds{"Root", {0, 0, 0}, {2, 2, 2}},
                         ModelFileNodeBounds{"Child", {0, 0, 0}, {1, 1, 1}}};
    ModelFileMaterial plain;
    plain.name = "Plain";
    ModelFileMaterial tinted;
    tinted.name = "Tinted";
    // Copied as bytes so that their order in memory is fixed. The loader test expects the first as
    // 255, then 0x66 as 0.4 and 0x33 as 0.2.
    std::uint8_t ambience[4] = {0x00, 0x66, 0x33, 0x00};
    std::memcpy(&tinted.ambience, ambience, 4);
    extras.materials = {plain, tinted};
    ModelFileGeometry own = list;
    own.materialIndex = 2;  // the material count: the mesh's own properties
    own.indexDescriptor = 0x20;
    // This geometry draws without indices, so the list copied from the first mesh has to go.
    own.indices.clear();
    ModelFileGeometry strip = list;
    // Selects the tinted material, the one whose ambience the loader test reads.
    strip.materialIndex = 1;
    strip.indexDescriptor = 0x12;
    strip.indices = {0, 1, 2, 3};
    ModelFileGeometry odd = list;
    odd.indexDescriptor = 0x71;
    extras.geometries = {own, strip, odd};

    model.meshes = {body, extras};
    return model;
}
