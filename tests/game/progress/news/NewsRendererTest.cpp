/*
 * Drives a news panel frame by frame and checks its position, state and scrolling. Opening and
 * closing are straight-line moves of 0.25 seconds, and Update returns false once the closing move
 * is done. While the panel is shown, a fling moves the scroll offset by its speed per update and
 * dies down; after it has stopped, the offset eases back into the range where text fills the box.
 */
#include "game/progress/news/PlayRingNewsRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Brimsel::PlayRingNewsRenderer;

namespace {

// A panel opened and run into its shown state.
void OpenFully(PlayRingNewsRenderer& news, float measuredHeight)
{
    news.Open("news", Vector3{0, -100, 0}, Vector3{0, 0, 0});
    // 0.3 seconds is past the 0.25 that opening takes.
    news.Update(0.3f);
    news.SetMeasuredTextHeight(measuredHeight);
}

}  // namespace

TEST(PlayRingNewsRenderer, OpensAndClosesInAQuarterSecond)
{
    PlayRingNewsRenderer news;
    news.Open("news", Vector3{0, -100, 0}, Vector3{40, 0, 0});
    EXPECT_TRUE(news.Update(0.1f));
    EXPECT_EQ(news.GetState(), PlayRingNewsRenderer::kOpening);
    // 0.1 of 0.25 seconds is 40 % of the way: 0.4 * 40 = 16 and -100 + 0.4 * 100 = -60.
    EXPECT_FLOAT_EQ(news.GetPosition().x, 16.0f);
    EXPECT_FLOAT_EQ(news.GetPosition().y, -60.0f);
    EXPECT_TRUE(news.Update(0.2f));
    EXPECT_EQ(news.GetState(), PlayRingNewsRenderer::kShown);
    EXPECT_FLOAT_EQ(news.GetPosition().x, 40.0f);

    news.Close(Vector3{40, 200, 0});
    EXPECT_TRUE(news.Update(0.125f));
    EXPECT_FLOAT_EQ(news.GetPosition().y, 100.0f);
    EXPECT_FALSE(news.Update(0.125f));
    EXPECT_FLOAT_EQ(news.GetPosition().y, 200.0f);
}

TEST(PlayRingNewsRenderer, AFlingScrollsSlowsAndStopsWithinTheText)
{
    PlayRingNewsRenderer news;
    OpenFully(news, 100.0f);
    news.SetFlingSpeed(10.0f);
    EXPECT_TRUE(news.Update(0.016f));
    EXPECT_FLOAT_EQ(news.GetScrollOffset(), 10.0f);
    EXPECT_FLOAT_EQ(news.GetFlingSpeed(), 8.0f);
    for (int i = 0; i < 30 && news.GetFlingSpeed() != 0.0f; ++i)
        news.Update(0.016f);
    EXPECT_EQ(news.GetFlingSpeed(), 0.0f);
    float expected = 0.0f;
    // Speeds run 10, 8, 6.4 and so on until one of 0.25 or less is cut to zero, 17 steps summing
    // to about 48.9. The loop above stops at speed zero because one more update would start easing
    // the offset back towards 15.
    for (float speed = 10.0f; speed != 0.0f; speed = std::fabs(speed * 0.8f) <= 0.25f ? 0.0f : speed * 0.8f)
        expected += speed;
    EXPECT_NEAR(news.GetScrollOffset(), expected, 1e-3f);

    // A hard fling stops at the text's height, then eases back to where the
    // text's end shows at the bottom of the 85-unit box.
    news.SetFlingSpeed(500.0f);
    news.Update(0.016f);
    EXPECT_FLOAT_EQ(news.GetScrollOffset(), 100.0f);
    news.SetFlingSpeed(0.0f);
    news.Update(0.016f);
    EXPECT_FLOAT_EQ(news.GetScrollOffset(), 91.5f);  // 10 % of the 85 units to go
    for (int i = 0; i < 100; ++i)
        news.Update(0.016f);
    // Steps of 10 % alone would still leave about 0.002 after these updates, so the exact match
    // needs the easing to end on its target, 100 - 85 = 15.
    EXPECT_FLOAT_EQ(news.GetScrollOffset(), 15.0f);
}

TEST(PlayRingNewsRenderer, AFlingUpwardsIsHeldBelowTheBoxAndEasesBackToTheTop)
{
    PlayRingNewsRenderer news;
    OpenFully(news, 40.0f);  // shorter than the box: nothing to scroll
    news.SetFlingSpeed(-500.0f);
    news.Update(0.016f);
    EXPECT_FLOAT_EQ(news.GetScrollOffset(), -(16.0f + 85.0f));
    news.SetFlingSpeed(0.0f);
    for (int i = 0; i < 100; ++i)
        news.Update(0.016f);
    EXPECT_FLOAT_EQ(news.GetScrollOffset(), 0.0f);
}

TEST(PlayRingNewsRenderer, ResetEmptiesThePanelAndLongTextsAreCapped)
{
    PlayRingNewsRenderer news;
    std::string longText(5000, 'a');
    // The two bytes of one UTF-8 character straddle the limit, so the cut has to drop the whole
    // character and keeps one byte less than the limit.
    longText.replace(PlayRingNewsRenderer::kMaxTextBytes - 1, 2, "\xC3\xA9");
    news.Open(longText.c_str(), Vector3{}, Vector3{});
    EXPECT_EQ(news.GetText().size(), PlayRingNewsRenderer::kMaxTextBytes - 1);
    news.Render();  // no pictures: nothing drawn, no indicator
    EXPECT_EQ(news.GetIndicatorAlpha(), 0);
    news.Reset();
    EXPECT_TRUE(news.GetText().empty());
    EXPECT_FALSE(news.HasTextures());
}
