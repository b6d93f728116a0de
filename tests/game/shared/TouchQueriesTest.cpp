/*
 * Checks the search for a touch inside a rectangle, and the state reported for a touch index.
 */
#include "game/shared/TouchQueries.h"

#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

TEST(TouchQueries, FindTouchInRectPrefersTheAskedPointAndSkipsReleasedOnes)
{
    const ScopedValue<GameGlobals> globals(g_globals);
    // Releases all points first, so only the three set below can matter.
    for (TouchPoint& point : g_globals.touchPoints)
        point = {0.0f, 0.0f, -1.0f};
    g_globals.touchPoints[2] = {10.0f, 10.0f, 1.0f};
    g_globals.touchPoints[5] = {20.0f, 20.0f, 2.0f};
    g_globals.touchPoints[7] = {15.0f, 15.0f, 0.0f};
    EXPECT_EQ(FindTouchInRect(5, 0, 30, 0, 30), 5);
    // Point 5 at 20,20 lies outside this rectangle, so the search falls back to point 2.
    EXPECT_EQ(FindTouchInRect(5, 0, 15, 0, 15), 2);
    EXPECT_EQ(FindTouchInRect(7, 14, 16, 14, 16), -1) << "a released point is never found";
    EXPECT_EQ(FindTouchInRect(99, 10, 10, 10, 10), 2) << "bounds are inclusive; a bad preference is skipped";
    EXPECT_EQ(FindTouchInRect(-1, 50, 60, 50, 60), -1);

    // Zero and negative values both report 0, as do indices outside the array.
    const std::pair<int, int> states[] = {{2, 1}, {5, 2}, {7, 0}, {0, 0}, {16, 0}, {-1, 0}};
    for (const auto& [index, state] : states)
        EXPECT_EQ(GetTouchState(index), state) << index;
}

}  // namespace
