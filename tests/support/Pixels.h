#pragma once

#include "platform/gfx/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Reading back and comparing the pixels of pixel tests. Colours are packed
// ARGB as the device reads them back.

struct Rgba {
    int r, g, b, a;
};

inline int Channel(Platform::PackedColour colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

inline Rgba SplitColour(Platform::PackedColour colour)
{
    return {Channel(colour, 16), Channel(colour, 8), Channel(colour, 0), Channel(colour, 24)};
}

// Every channel within tolerance of the expected one.
inline ::testing::AssertionResult NearColour(Platform::PackedColour actual, Rgba expected, int tolerance)
{
    const Rgba a = SplitColour(actual);
    if (std::abs(a.r - expected.r) <= tolerance && std::abs(a.g - expected.g) <= tolerance &&
        std::abs(a.b - expected.b) <= tolerance && std::abs(a.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ", " << a.a
                                         << ") expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

inline ::testing::AssertionResult NearColour(Platform::PackedColour actual, Platform::PackedColour expected,
                                             int tolerance)
{
    return NearColour(actual, SplitColour(expected), tolerance);
}

// The back buffer, top row first, which the test expects to be width x
// height; padded with zeros when the read fails, so lookups stay inside.
inline std::vector<Platform::PackedColour> ReadPixels(Platform::GraphicsDevice& device, int width, int height)
{
    std::vector<Platform::PackedColour> pixels;
    std::uint32_t readWidth = 0;
    std::uint32_t readHeight = 0;
    EXPECT_TRUE(device.ReadBackBuffer(pixels, readWidth, readHeight));
    EXPECT_EQ(readWidth, static_cast<std::uint32_t>(width));
    EXPECT_EQ(readHeight, static_cast<std::uint32_t>(height));
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return pixels;
}

inline Platform::PackedColour PixelAt(const std::vector<Platform::PackedColour>& pixels, int width, int x, int y)
{
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}
