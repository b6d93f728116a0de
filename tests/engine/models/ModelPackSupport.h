#pragma once

// The built data pack mounted for one test, and the stand-in models in it.
#include "engine/models/Mesh.h"
#include "engine/models/Model.h"
#include "engine/render/Geometry.h"
#include "tests/support/MountedPack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

struct PackVertex {
    float u = 0, v = 0;
    std::uint32_t colour = 0;
    Vector3 normal;
    Vector3 position;
};

// The vertices of a geometry's first stream, read back from its buffer in
// the builders' layout.
inline std::vector<PackVertex> VerticesOf(Brimsel::Geometry& geometry)
{
    std::vector<PackVertex> vertices;
    const auto& streams = geometry.GetBinding()->GetVertexStreams();
    if (streams.empty() || !streams.front()->GetVertexBuffer() || streams.front()->GetVertexSize() != 36)
        return vertices;
    const std::uint8_t* bytes = streams.front()->GetVertexBuffer()->Data();
    vertices.resize(streams.front()->GetVertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::uint8_t* at = bytes + i * 36;
        std::memcpy(&vertices[i].u, at, 4);
        std::memcpy(&vertices[i].v, at + 4, 4);
        std::memcpy(&vertices[i].colour, at + 8, 4);
        std::memcpy(&vertices[i].normal, at + 12, 12);
        std::memcpy(&vertices[i].position, at + 24, 12);
    }
    return vertices;
}

// The indices of a triangle list; empty for any other kind of stream.
inline std::vector<std::uint32_t> IndicesOf(Brimsel::Geometry& geometry)
{
    std::vector<std::uint32_t> indices;
    const auto& stream = geometry.GetBinding()->GetDefaultIndexStream();
    if (!stream || stream->GetPrimitiveType() != Brimsel::PrimitiveType::TriangleList)
        return indices;
    stream->PrepareIndexBuffer();  // made at the first draw otherwise
    if (!stream->GetIndexBuffer())
        return indices;
    const std::uint8_t* bytes = stream->GetIndexBuffer()->Data();
    const std::uint32_t size = stream->GetIndexSize();
    for (std::uint32_t i = 0; i < stream->GetIndexCount(); ++i) {
        std::uint32_t index = 0;
        std::memcpy(&index, bytes + std::size_t{i} * size, size);
        indices.push_back(index);
    }
    return indices;
}
