/*
 * Builds packed colour words from float or integer channels. The factory functions and the blend
 * split their input into channels, compute each one as a float, truncate it to a byte and pack the
 * four bytes again. The factories clamp before truncating, while the blend only masks.
 */
#include "engine/core/Colour.h"

#include "engine/core/ScalarMath.h"

namespace {

// clamp(value, 0, 255), truncated. A NaN passes the clamp and truncates to
// a value whose low byte is 0.
std::uint32_t ClampedChannel(float value)
{
    if (value < 0.0f)
        value = 0.0f;
    else if (value > 255.0f)
        value = 255.0f;
    return static_cast<std::uint32_t>(TruncateToInt32(value)) & 0xFFu;
}

std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Each argument must already fit in 8 bits, since a larger one would spill into the channel
    // above it.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t LerpChannel(std::uint32_t first, std::uint32_t second, float t)
{
    const float from = static_cast<float>(second);
    // The subtraction is signed because first may be the smaller: 10 - 200 must give -190, not a
    // wrapped unsigned value.
    const float delta = static_cast<float>(static_cast<std::int32_t>(first) - static_cast<std::int32_t>(second));
    // With t outside 0..1 the result wraps instead of saturating: first 255, second 0 and t = 2
    // give 510, stored as 254.
    return static_cast<std::uint32_t>(TruncateToInt32(from + delta * t)) & 0xFFu;
}

}  // namespace

Colour Colour::FromFloatRGB(float r, float g, float b)
{
    return Colour{Pack(255u, ClampedChannel(r * 255.0f), ClampedChannel(g * 255.0f), ClampedChannel(b * 255.0f))};
}

Colour Colour::FromTintedARGB(const Vector3& factors, std::uint32_t argb)
{
    const Colour source{argb};
    return Colour{Pack(source.GetAlpha(), ClampedChannel(static_cast<float>(source.GetRed()) * factors.x),
                       ClampedChannel(static_cast<float>(source.GetGreen()) * factors.y),
                       ClampedChannel(static_cast<float>(source.GetBlue()) * factors.z))};
}

Colour Colour::Assign(const Colour& other)
{
    // The return value is a separate copy, so changing it leaves this colour as it is.
    argb = other.argb;
    return *this;
}

Colour LerpColour(const Colour& first, const Colour& second, float t)
{
    return Colour{
        Pack(LerpChannel(first.GetAlpha(), second.GetAlpha(), t), LerpChannel(first.GetRed(), second.GetRed(), t),
             LerpChannel(first.GetGreen(), second.GetGreen(), t), LerpChannel(first.GetBlue(), second.GetBlue(), t))};
}
