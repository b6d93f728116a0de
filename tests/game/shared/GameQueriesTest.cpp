/*
 * Checks the size of the virtual screen for several display shapes, and two small questions about
 * the pointer and the countdown. The display manager and the globals are shared by the whole
 * program, so the tests put back what they change.
 */
#include "game/shared/GameQueries.h"

#include "engine/render/DisplayManager.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

class ScreenRectGuard {
public:
    ScreenRectGuard() : m_saved(Brimsel::DisplayManagerPC::Instance().GetScreenRect()) {}
    ~ScreenRectGuard()
    {
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(m_saved.top, m_saved.bottom, m_saved.left, m_saved.right);
    }
    // A copy would restore the saved rectangle a second time, at the end of its own life.
    ScreenRectGuard(const ScreenRectGuard&) = delete;
    ScreenRectGuard& operator=(const ScreenRectGuard&) = delete;

private:
    Brimsel::ScreenRect m_saved;
};

TEST(VirtualScreen, WideDisplaysAre320HighAndNarrowOnes480Wide)
{
    const ScreenRectGuard guard;
    struct Case {
        int width;
        int height;
        float virtualWidth;
        float virtualHeight;
    };
    // At 1280 x 720 the ratio is above 1.5, so the height is 320 and the width 320 * 1280 / 720 =
    // 568.889. At 1024 x 768 it is below, so the width is 480 and the height 480 * 768 / 1024 =
    // 360.
    const Case cases[] = {
        {1024, 768, 480.0f, 360.0f},  {1280, 720, 568.889f, 320.0f},
        {960, 640, 480.0f, 320.0f},  // exactly 1.5: both rules meet
        {961, 640, 480.5f, 320.0f},  // just above 1.5: the wide rule
        {959, 640, 480.0f, 320.333f},  // just below: the narrow rule
        {640, 960, 480.0f, 720.0f},  // portrait
    };
    for (const Case& c : cases) {
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, c.height, 0, c.width);
        EXPECT_NEAR(GetVirtualScreenWidth(), c.virtualWidth, 1e-3f) << c.width << 'x' << c.height;
        EXPECT_NEAR(GetVirtualScreenHeight(), c.virtualHeight, 1e-3f) << c.width << 'x' << c.height;
    }
}

TEST(GameQueries, PointerSideAndCountdown)
{
    const ScopedValue<float> pointer(g_globals.pointerX, 0.0f);
    // The centre itself does not count as right.
    EXPECT_FALSE(IsPointerRightOfCentre());
    g_globals.pointerX = 0.5f;
    EXPECT_TRUE(IsPointerRightOfCentre());
    g_globals.pointerX = -10.0f;
    EXPECT_FALSE(IsPointerRightOfCentre());

    EXPECT_FALSE(IsCountdownActive());
}

}  // namespace
