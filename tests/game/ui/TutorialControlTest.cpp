/*
 * Exercises the swipe hint that plays over a menu button: how it fits itself to the button, when
 * it comes on and when it holds back. The timer carries the state: below zero it counts towards
 * the start, above zero the animation plays, and at the end it drops back to kWaiting. Tests set
 * the timer directly to reach a state, then step Update by hand. Time passes only while
 * g_globals.menuSlide is at rest, so tests that need it to run pin that value at 1 or -1.
 */
#include "game/ui/overlays/TutorialControl.h"

#include "game/shared/GameGlobals.h"
#include "game/ui/buttons/MenuButton.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

MenuButton MakePlain(float x, float width)
{
    return MenuButton(TextureRef(), Vector3{x, 0.0f, 0.0f}, {}, -1, Vector3{width, 40.0f, 1.0f}, {});
}

TEST(TutorialControlTest, TheStrokeTakesItsLengthAndDirectionFromTheButton)
{
    // 276 - 10 - 10 = 256 sits on the limit and stays whole, while 320 leaves 300 and is halved.
    // Mirroring needs an x above 0, so 0 itself is not mirrored.
    struct Case {
        float x, width;
        float stroke;
        bool mirrored;
    };
    // Base width - 2 x margin (5) - 10; above 256 it is halved.
    const Case cases[] = {
        {0.0f, 320.0f, 150.0f, false},
        {0.1f, 276.0f, 256.0f, true},
        {-50.0f, 100.0f, 80.0f, false},
    };
    for (const Case& test : cases) {
        TutorialControl hint;
        hint.Init();
        MenuButton button = MakePlain(test.x, test.width);
        // Starts as if playing, so the last check shows that attaching sends the hint back to
        // waiting.
        hint.m_hintTimer = 1.0f;
        hint.AttachToButton(&button);
        EXPECT_FLOAT_EQ(hint.m_swipeLength, test.stroke);
        EXPECT_EQ(hint.m_mirrored, test.mirrored);
        EXPECT_EQ(hint.m_hintTimer, TutorialControl::kWaiting);
    }
}

TEST(TutorialControlTest, ShowSwipeHintBringsAWaitingHintOnAndLeavesAPlayingOneAlone)
{
    const ScopedValue<float> resting(g_globals.menuSlide, 1.0f);
    TutorialControl hint;
    hint.Init();
    MenuButton left = MakePlain(-100.0f, 100.0f);
    MenuButton right = MakePlain(100.0f, 100.0f);

    hint.ShowSwipeHint(&left);  // from -10: due in half a second
    EXPECT_FLOAT_EQ(hint.m_hintTimer, -0.5f);
    // 40 frames are about 0.67 s, which takes the timer from -0.5 to roughly 0.17.
    for (int i = 0; i < 40; ++i)
        hint.Update(kFrame);
    EXPECT_GT(hint.m_hintTimer, 0.0f);
    EXPECT_GT(hint.m_fingerColour.GetAlpha(), 0u);

    hint.ShowSwipeHint(&right);  // playing: nothing changes
    EXPECT_FLOAT_EQ(hint.m_position.x, -100.0f);

    hint.m_hintTimer = -3.0f;  // starts in this very frame
    hint.ShowSwipeHint(nullptr);
    EXPECT_EQ(hint.m_hintTimer, 0.0f);
}

TEST(TutorialControlTest, TheHintWaitsWhileTheMenusSlideAndRepeatsWhileTheyRest)
{
    TutorialControl hint;
    hint.Init();
    {
        const ScopedValue<float> sliding(g_globals.menuSlide, 0.5f);
        hint.m_hintTimer = 1.0f;
        hint.Update(kFrame);
        EXPECT_EQ(hint.m_hintTimer, TutorialControl::kWaiting);
        EXPECT_EQ(hint.m_fingerColour.argb, 0u);
    }
    const ScopedValue<float> resting(g_globals.menuSlide, -1.0f);
    // 10 s of waiting, then 2.75 s of animation back to waiting.
    int frames = 0;
    // From -10 to 2 is 12 s, or 240 steps of 0.05. The bound on frames ends the loop if the timer
    // never advances.
    while (hint.m_hintTimer < 2.0f && frames < 10000) {
        hint.Update(0.05f);
        ++frames;
    }
    EXPECT_EQ(frames, 240);
    while (hint.m_hintTimer > 0.0f)
        hint.Update(0.05f);
    EXPECT_EQ(hint.m_hintTimer, TutorialControl::kWaiting);
    EXPECT_FALSE(hint.RequestClose());
}

}  // namespace
