#include "game/ui/overlays/NotificationControl.h"

#include "engine/core/NameHash.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(NotificationControlTest, TitleAndNumberByStyle)
{
    struct Case {
        const char* title;
        int number;
        int style;
        const char* shown;
        const char* numberText;
    };
    // A number appears in style 1 alone, and there from 0 up: 0 shows as "0", while -1 and the 5s
    // of styles 0 and 2 show nothing.
    const Case cases[] = {
        {"Fruit ninja-ish", -1, 1, "FRUIT NINJA-ISH", ""},
        {"zero", 0, 1, "ZERO", "0"},
        {"plain", 5, 0, "PLAIN", ""},
        {"unlock", 5, 2, "UNLOCK", ""},
        {"caf\xC3\xA9 \xC3\xA0 l'eau", 12, 1, "CAF\xC3\xA9 \xC3\xA0 L'EAU", "12"},  // only a..z change
        {"big", 12345, 1, "BIG", "12345"},
    };
    for (const Case& test : cases) {
        const NotificationControl banner(test.title, test.number, TextureRef(), test.style);
        EXPECT_EQ(banner.m_title, test.shown);
        EXPECT_EQ(banner.m_numberText, test.numberText);
        EXPECT_EQ(banner.m_layerMask, LayerBit(HUDLayer::LAYER_OVERLAY));
        EXPECT_EQ(banner.GetKind(), ControlKind::CONTROL_NOTIFICATION);
    }
}

TEST(NotificationControlTest, DropsInRestsLeavesAndRemovesItself)
{
    const float top = 180.0f;  // half the 360-unit logical screen
    NotificationControl banner("title", 1, TextureRef(), 1);
    banner.Update(0.1f);  // arriving: a quarter of the drop
    // The drop runs 37 units, from 204 to rest at 167; a quarter of it is 9.25, so y is 194.75
    // here.
    EXPECT_FLOAT_EQ(banner.m_position.y, top + 24.0f - 37.0f * 0.25f);
    banner.Update(1.0f);
    EXPECT_FLOAT_EQ(banner.m_position.y, top - 13.0f);
    EXPECT_FLOAT_EQ(banner.m_position.x, -95.0f);
    banner.Update(1.7f);  // 2.8 s: halfway out
    EXPECT_NEAR(banner.m_position.y, top + 24.0f - 37.0f * 0.25f, 1e-3f);
    EXPECT_FALSE(banner.m_removeRequested);
    banner.Update(0.2f);
    EXPECT_TRUE(banner.m_removeRequested);
    // The steps add up to 3.0 s, yet the clock stops at 2.9.
    EXPECT_FLOAT_EQ(banner.m_bannerTime, 2.9f);

    NotificationControl quick("t", 0, TextureRef(), 2);
    quick.Update(3.0f);
    EXPECT_TRUE(quick.m_removeRequested);
}

TEST(NotificationControlTest, AnUnlockThrowsThreeBurstsOfConfetti)
{
    GlobalRandom.Seed(7);
    StandInWorld world;
    NotificationControl unlock("item", 0, TextureRef(), 2);
    for (int i = 0; i < 60; ++i)
        unlock.Update(kFrame);
    ASSERT_EQ(world.emitters.size(), 3u);
    EXPECT_EQ(world.emitterNames[0], HashNameLower("confetti"));
    float expectedX = -100.0f;
    for (const StandInWorld::Emitter& emitter : world.emitters) {
        EXPECT_NEAR(emitter.position.x, expectedX, 10.0f);
        EXPECT_LE(emitter.position.y, 180.0f - 25.0f);
        EXPECT_GE(emitter.position.y, 180.0f - 29.0f);
        EXPECT_TRUE(emitter.keepRunningWhilePaused);
        expectedX += 100.0f;
    }
    // Long frames skip eighths: fewer bursts.
    StandInWorld slow;
    NotificationControl late("item", 0, TextureRef(), 2);
    // An eighth is 0.125 s: 0.2 s lies in eighth 1 and 0.4 s in eighth 3, and passing over eighth
    // 2 costs its burst.
    late.Update(0.2f);  // eighth 0 to 1
    late.Update(0.2f);  // 1 to 3: one burst for the change
    EXPECT_EQ(slow.emitters.size(), 2u);
    // Achievements throw none.
    NotificationControl achievement("a", 3, TextureRef(), 1);
    for (int i = 0; i < 60; ++i)
        achievement.Update(kFrame);
    EXPECT_EQ(slow.emitters.size(), 2u);
}

}  // namespace
