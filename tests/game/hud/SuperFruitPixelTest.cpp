// The super fruit display drawn by OpenGL on SDL's offscreen driver from the
// built pack: the hit counter beside the fruit while the hits are collected,
// then the first blast ring opening over the playfield. The pictures are
// kept in the build folder.
#include "engine/render/DisplayManager.h"
#include "engine/render/MatrixManager.h"
#include "game/hud/HudFonts.h"
#include "game/hud/SuperFruitControl.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/ControlList.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/game/hud/HudPixels.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

constexpr int kWidth = kHudWidth;
constexpr int kHeight = kHudHeight;
constexpr float kFrame = 1.0f / 60.0f;
constexpr PackedColour kBackground = 0xFF202020u;

bool Warm(PackedColour c) { return Channel(c, 16) > 180 && Channel(c, 8) > 90 && Channel(c, 0) < 120; }
bool Light(PackedColour c) { return Channel(c, 16) > 120 && Channel(c, 8) > 120 && Channel(c, 0) > 120; }

TEST(SuperFruitPixelTest, TheHitCounterThenTheBlastRing)
{
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    OffscreenPixelScope screen(kWidth, kHeight, "super fruit pixel test");
    if (!screen.Opened())
        GTEST_SKIP() << screen.Failure();
    {
        ScopedValue<GameGlobals> globals(g_globals);
        g_globals = GameGlobals();
        ControlList list;
        g_globals.controlList = &list;
        LoadSharedFonts();
        SuperFruitControl::Setup();
        {
            Fruit fruit;
            fruit.m_position = {0.0f, -60.0f, 0.0f};
            auto* control = new SuperFruitControl(&fruit);
            list.Add(control);
            for (int hit = 0; hit < 6; ++hit)
                control->OnHit(nullptr);
            for (int i = 0; i < 60; ++i)
                list.Update(kFrame);
            const std::vector<PackedColour> counting = DrawHudLayers(screen.Device(), list, kBackground, 0.0f);
            EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/super_fruit_hits.png", counting, kWidth, kHeight));
            // "7 HIT" beside the fruit, off it along the control's tilt.
            const Vector3 at = control->m_position;
            EXPECT_GT(CountHudPixels(counting, at.x - 80.0f, at.y - 30.0f, at.x + 80.0f, at.y + 30.0f, Warm), 150);
            EXPECT_EQ(HudPixelAt(counting, 0.0f, -160.0f), kBackground);

            while (control->m_timer < 3.05f)
                list.Update(kFrame);
            const std::vector<PackedColour> blast = DrawHudLayers(screen.Device(), list, kBackground, 0.0f);
            EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/super_fruit_blast.png", blast, kWidth, kHeight));
            // The ring's rim around the fruit, its middle clear.
            const float r = control->m_innerRadius;
            ASSERT_GT(r, 100.0f);
            EXPECT_GT(CountHudPixels(blast, -239.0f, -179.0f, 239.0f, 179.0f, Light), 500);
            EXPECT_FALSE(Light(HudPixelAt(blast, 0.0f, -60.0f)));
            list.DestroyAll();
        }
        SuperFruitControl::Shutdown();
        UnloadSharedFonts();
        WaveManager::GetInstance().m_timeScale = 1.0f;
    }
}

}  // namespace
