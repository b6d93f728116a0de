/*
 * Follows juice drops from launch through flight and landing to their fading, and checks the pool
 * they come from and the sounds they make. A drop is taken with GetFreeSplat, started with Launch
 * and moved by UpdateSplats together with the whole pool. Its m_kind is -1 in flight and 0 or more
 * once it has landed.
 */
#include "game/play/splats/SplatEntity.h"

#include "engine/core/GameRandom.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

namespace {

class SplatTest : public PlayWorld::Test {
protected:
    // Launches drops until one flies (a quarter are discarded at once).
    SplatEntity* Flying(int colourIndex, bool streaks = false)
    {
        // Fifty tries make a run without a flying drop practically impossible.
        for (int i = 0; i < 50; ++i) {
            SplatEntity* splat = GetFreeSplat();
            splat->Launch(streaks, colourIndex, {0, 0, 0}, {10, 20, 0});
            if (splat->m_active)
                return splat;
        }
        // The failure is recorded but does not stop the test, so a real splat is still returned
        // for the caller to use.
        ADD_FAILURE() << "no drop flew";
        return GetFreeSplat();
    }
    void Run(float seconds)
    {
        // The step is the frame time, so Run must not be called while that is 0: t would not grow
        // and the loop would not end.
        for (float t = 0.0f; t < seconds; t += g_globals.frameTime)
            UpdateSplats(g_globals.frameTime);
    }
};

TEST_F(SplatTest, DropsFlyOnTheFrameTimeLandAndFade)
{
    SplatEntity* splat = Flying(PlayWorld::kApple);
    EXPECT_EQ(splat->m_kind, -1);
    EXPECT_FLOAT_EQ(splat->m_position.z, 0.0f);
    const float frameTime = g_globals.frameTime;
    g_globals.frameTime = 0.0f;
    UpdateSplats(0.1f);
    EXPECT_FLOAT_EQ(splat->m_position.z, 0.0f) << "drops move on the frame time, not the update's";
    g_globals.frameTime = frameTime;
    Run(0.5f);
    EXPECT_GE(splat->m_kind, 0);
    EXPECT_FLOAT_EQ(splat->m_position.z, -50.0f);
    // The alpha byte is masked out because fading changes it.
    EXPECT_EQ(splat->m_colour.argb & 0x00FFFFFFu, 0x00C81E1Eu) << "the apple's colour";
    Run(12.0f);
    EXPECT_FALSE(splat->m_active) << "every splat fades within about seven seconds";
    EXPECT_EQ(GetActiveSplatCount(), 0);
}

TEST_F(SplatTest, ACriticalSplatTurnsFromTheCriticalColourToTheFruitsAfterItLands)
{
    // An index raised by the number of fruit asks for the critical version of that fruit.
    SplatEntity* splat = Flying(PlayWorld::kKiwi + GetFruitCount());
    EXPECT_EQ(splat->m_colour.argb, GetCriticalColour().argb);
    Run(0.1f);
    ASSERT_GE(splat->m_kind, 0);
    Run(0.8f);
    EXPECT_EQ(splat->m_colour.argb & 0x00FFFFFFu, GetCriticalColour().argb & 0x00FFFFFFu);
    // The colour is still the critical one 0.9 s after the launch and has become the kiwi's by 1.7
    // s.
    Run(0.8f);
    EXPECT_EQ(splat->m_colour.argb & 0x00FFFFFFu, 0x0078C83Cu) << "the kiwi's colour";
}

TEST_F(SplatTest, APoolFullOfSplatsRelaunchesTheRememberedOne)
{
    for (int i = 0; i < kSplatPoolSize; ++i) {
        GetSplatPool()[i].Init();
    }
    SplatEntity* first = GetFreeSplat();
    EXPECT_EQ(first, &GetSplatPool()[0]);
    GetSplatPool()[5].m_active = false;
    EXPECT_EQ(GetFreeSplat(), &GetSplatPool()[5]);
    GetSplatPool()[5].Init();
    // The search starts from the slot handed out last. With all slots taken it comes back to slot
    // 5, which is reused although still active.
    EXPECT_EQ(GetFreeSplat(), &GetSplatPool()[5]) << "the search went all round";
    ClearAllSplats();
    // Clearing the pool frees the slots but keeps the remembered place, so slot 5 comes before
    // slot 0.
    EXPECT_EQ(GetFreeSplat(), &GetSplatPool()[5]);
}

TEST_F(SplatTest, DropsOfClearColourOrWithoutFruitAreNotThrown)
{
    PlayWorld::ReadFruitList(R"(<fruitInfoFile><FruitInfo name="glass" colour="1,2,3,0"/></fruitInfoFile>)");
    // Some drops are discarded by chance anyway, so one inactive drop would prove little; eight in
    // a row do.
    for (int i = 0; i < 8; ++i) {
        SplatEntity* splat = GetFreeSplat();
        splat->Launch(false, 0, {0, 0, 0}, {1, 1, 0});
        EXPECT_FALSE(splat->m_active);
    }
    PlayWorld::ReadFruitList("<fruitInfoFile/>");
    SplatEntity* splat = GetFreeSplat();
    splat->Launch(true, 3, {0, 0, 0}, {1, 1, 0});
    EXPECT_FALSE(splat->m_active) << "no fruit table, no colour to take";
}

TEST_F(SplatTest, LandingsPlayThrottledCuesCoconutsDrip)
{
    SplatEntity* coconut = Flying(PlayWorld::kCoconut);
    Run(0.5f);
    ASSERT_GE(coconut->m_kind, 0);
    // Each sound has two variants, so the counts are added up.
    EXPECT_GE(CueCount("Pulp-drip-1") + CueCount("Pulp-drip-2"), 1);
    EXPECT_EQ(CueCount("Splatter-Small-1") + CueCount("Splatter-Small-2") + CueCount("Splatter-Medium-1") +
                  CueCount("Splatter-Medium-2"),
              0);
    ForgetCues();
    PlaySplatterSound(1);
    for (int i = 0; i < 9; ++i)
        PlaySplatterSound(1);
    EXPECT_EQ(CueCount("Splatter-Small-1") + CueCount("Splatter-Small-2"), 1)
        << "the next nine landings of a size in the same frame are quiet";
    // Size 7 becomes the medium size, and it sounds although the small one is still held back:
    // each size has its own throttle.
    PlaySplatterSound(7);
    EXPECT_EQ(CueCount("Splatter-Medium-1") + CueCount("Splatter-Medium-2"), 1) << "sizes are clamped";
}

TEST_F(SplatTest, TheRoundStartFadesSplatsWithinTwoFifthsOfASecond)
{
    SplatEntity* splat = Flying(PlayWorld::kApple);
    Run(0.5f);
    // At its own speed this splat would last 0.15 / 0.25 = 0.6 s, yet it must be gone after about
    // 0.43 s, so only the quicker fade can pass.
    splat->m_alpha = 0.15f;
    splat->m_fadeSpeed = 0.25f;
    Run(0.38f);
    EXPECT_TRUE(splat->m_active);
    Run(0.05f);
    EXPECT_FALSE(splat->m_active);
}

}  // namespace
