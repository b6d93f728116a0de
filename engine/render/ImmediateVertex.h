#pragma once

#include <cstdint>

// The vertex of every array handed to the immediate drawing calls. The colour
// is a packed 0xAARRGGBB word, so its bytes lie B, G, R, A in memory.
struct ImmediateVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    std::uint32_t diffuse = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(ImmediateVertex) == 36, "the immediate vertex stride is 36 bytes");

// Position, normal, diffuse colour and one texture coordinate set.
inline constexpr std::uint32_t kImmediateVertexFormat = 0x152;
inline constexpr std::uint32_t kImmediateVertexStride = sizeof(ImmediateVertex);
