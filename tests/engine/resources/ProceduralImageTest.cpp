/*
 * Checks generated pictures at points whose values are known beforehand: the corners and centre of
 * a gradient, and checkerboard cells on both sides of a boundary.
 */
#include "engine/resources/ProceduralImage.h"

#include <gtest/gtest.h>

namespace {

using namespace Brimsel;

TEST(ProceduralImage, GradientHitsItsCornersAndCheckerboardAlternatesCells)
{
    const ProceduralImage gradient = MakeGradient(5, 3, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    ASSERT_EQ(gradient.pixels.size(), 15u);
    EXPECT_EQ(gradient.At(0, 0), 0xff000000u);
    EXPECT_EQ(gradient.At(4, 0), 0x00ff0000u);
    EXPECT_EQ(gradient.At(0, 2), 0x0000ff00u);
    EXPECT_EQ(gradient.At(4, 2), 0x000000ffu);
    // At the centre each corner weighs a quarter: 255 / 4 = 63.75, rounded to 64 = 0x40.
    EXPECT_EQ(gradient.At(2, 1), 0x40404040u);

    const ProceduralImage board = MakeCheckerboard(4, 4, 2, 1, 2);
    EXPECT_EQ(board.At(1, 1), 1u);
    EXPECT_EQ(board.At(2, 1), 2u);
    EXPECT_EQ(board.At(1, 2), 2u);
    EXPECT_EQ(board.At(3, 3), 1u);
}

}  // namespace
