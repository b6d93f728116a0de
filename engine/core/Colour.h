#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

// A 32-bit colour word 0xAARRGGBB; in memory blue, green, red, alpha.
struct Colour {
    std::uint32_t argb = 0xFF000000u;  // opaque black

    constexpr Colour() = default;
    constexpr explicit Colour(std::uint32_t word) : argb(word) {}

    constexpr std::uint32_t GetAlpha() const { return argb >> 24; }
    constexpr std::uint32_t GetRed() const { return (argb >> 16) & 0xFFu; }
    constexpr std::uint32_t GetGreen() const { return (argb >> 8) & 0xFFu; }
    constexpr std::uint32_t GetBlue() const { return argb & 0xFFu; }

    // Each channel value x 255, clamped to 0..255 and truncated; alpha 255.
    static Colour FromFloatRGB(float r, float g, float b);
    // Red, green and blue of argb multiplied by factors.x, .y, .z, clamped
    // and truncated; alpha kept.
    static Colour FromTintedARGB(const Vector3& factors, std::uint32_t argb);
    // Copies other into this colour and returns the new value.
    Colour Assign(const Colour& other);
};

// Per channel, alpha included: second + (first - second) x t, truncated;
// t = 0 gives second, t = 1 gives first.
Colour LerpColour(const Colour& first, const Colour& second, float t);
