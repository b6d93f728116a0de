#pragma once

#include <cstdint>

namespace Platform {

struct Float3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Float3&, const Float3&) = default;
};

// A colour of four floats, 1.0 full intensity.
struct ColourValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    friend bool operator==(const ColourValue&, const ColourValue&) = default;
};

// 4 x 4 matrix, row-major, for row vectors: p' = p x M, translation in m[12..14].
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

// A packed colour word 0xAARRGGBB (stored B, G, R, A in memory).
using PackedColour = std::uint32_t;

constexpr PackedColour MakePackedColour(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

}  // namespace Platform
