#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// An ARGB colour of straight (not premultiplied) alpha, channels 0..1, as the
// asset painters mix them.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba FromArgb(std::uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// Each channel clamped to 0..1 and rounded to a byte.
inline std::uint32_t ToArgb(const Rgba& c)
{
    const auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}
