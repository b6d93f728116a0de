/*
 * Checks how long slice flashes live, when they go back to their fixed-size pool, how a flash held
 * on a fruit waits for the cut, and which sizes may sound. The tests spawn flashes, step them by
 * hand and read back the pool count, the list head or the cue counts. The pool is shared state, so
 * FramesAlive counts correctly only when no other flash is alive.
 */
#include "game/play/effects/SliceEffects.h"

#include "game/play/fruit/Fruit.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

namespace {

class SliceEffectsTest : public PlayWorld::Test {};

// The frame that ends the flash is not counted: 0.15 s is 9 updates, so about 8 is expected, and
// at three quarters speed 0.2 s is 12 updates, so about 11. The cap of 100 ends the loop if a
// flash never dies.
int FramesAlive(int mesh)
{
    SpawnSliceEffect(0, 0, 0, 0, 1.0f, mesh, nullptr);
    int frames = 0;
    while (GetSliceEffectCount() > 0 && frames < 100) {
        UpdateAndDrawSliceEffects(1.0f / 60.0f);
        frames += GetSliceEffectCount() > 0 ? 1 : 0;
    }
    return frames;
}

TEST_F(SliceEffectsTest, FlashesLiveAFewFramesAndReturnToThePool)
{
    EXPECT_NEAR(FramesAlive(0), 8, 1) << "0.15 s at 60 frames per second";
    EXPECT_NEAR(FramesAlive(1), 11, 1) << "a critical flash runs at three quarters";
    SpawnSliceEffect(0, 0, 0, 0, 1.0f, 0, nullptr);
    UpdateAndDrawSliceEffects(0.2f);
    EXPECT_EQ(GetSliceEffectCount(), 0) << "a long frame ends it at once";
    for (int i = 0; i < kSliceEffectPoolSize + 5; ++i)
        SpawnSliceEffect(0, 0, 0, 0, 1.0f, 0, nullptr);
    EXPECT_EQ(GetSliceEffectCount(), kSliceEffectPoolSize) << "a full pool adds no more";
}

TEST_F(SliceEffectsTest, AFlashHeldOnAFruitWaitsForTheCutAndOnlyTheNewestThreeFollow)
{
    Fruit fruit;
    SpawnSliceEffect(0, 0, 0, 0, 1.0f, 0, &fruit);
    for (int i = 0; i < 30; ++i)
        UpdateAndDrawSliceEffects(1.0f / 60.0f);
    ASSERT_EQ(GetSliceEffectCount(), 1);
    EXPECT_FLOAT_EQ(GetSliceEffectHead()->time, 3.0f);
    for (int i = 0; i < 3; ++i)
        SpawnSliceEffect(0, 0, 0, 0, 1.0f, 0, &fruit);
    // New flashes go in at the head, so three steps along reach the first of the four.
    SliceEffect* oldest = GetSliceEffectHead()->next->next->next;
    EXPECT_EQ(oldest->fruit, nullptr) << "four following flashes: the oldest lets go";
    fruit.m_sliced = true;
    for (int i = 0; i < 30; ++i)
        UpdateAndDrawSliceEffects(1.0f / 60.0f);
    EXPECT_EQ(GetSliceEffectCount(), 0);
}

TEST_F(SliceEffectsTest, OnlyLargeFlashesMayPlayAVisceralSound)
{
    for (int i = 0; i < 30; ++i)
        SpawnSliceEffect(0, 0, 0, 0, 2.5f, 0, nullptr);
    EXPECT_EQ(CueCount("Visceral-impact-1") + CueCount("Visceral-impact-2") + CueCount("Visceral-impact-3"), 0);
    for (int i = 0; i < 30; ++i)
        SpawnSliceEffect(0, 0, 0, 0, 2.6f, 0, nullptr);
    const int played = CueCount("Visceral-impact-1") + CueCount("Visceral-impact-2") + CueCount("Visceral-impact-3");
    // Only some of the 30 flashes sound, so the bounds are loose: 4 to 19 pass.
    EXPECT_GT(played, 3);
    EXPECT_LT(played, 20);
}

}  // namespace
