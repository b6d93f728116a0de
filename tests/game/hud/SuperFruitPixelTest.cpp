// The super fruit display drawn by OpenGL on SDL's offscreen driver from the
// built pack: the hit counter beside the fruit while the hits are collected,
// then the first blast ring opening over the playfield. The pictures are
// kept in the build folder.
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "game/hud/HudFonts.h"
#include "game/hud/SuperFruitControl.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/ControlList.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/support/DisplayDeviceScope.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr float kFrame = 1.0f / 60.0f;
constexpr PackedColour kBackground = 0xFF202020u;

bool Warm(PackedColour c) { return Channel(c, 16) > 180 && Channel(c, 8) > 90 && Channel(c, 0) < 120; }
bool Light(PackedColour c) { return Channel(c, 16) > 120 && Channel(c, 8) > 120 && Channel(c, 0) > 120; }

PackedColour At(const std::vector<PackedColour>& pixels, float x, float y)
{
    return PixelAt(pixels, kWidth, static_cast<int>(x + kWidth * 0.5f), static_cast<int>(kHeight * 0.5f - y));
}

template <class Test>
int Count(const std::vector<PackedColour>& pixels, float left, float bottom, float right, float top, Test test)
{
    int found = 0;
    for (float y = bottom; y < top; y += 1.0f)
        for (float x = left; x < right; x += 1.0f)
            found += test(At(pixels, x, y)) ? 1 : 0;
    return found;
}

std::vector<PackedColour> DrawFrame(GraphicsDevice& device, ControlList& list)
{
    Brimsel::DisplayManagerPC& manager = Brimsel::DisplayManagerPC::Instance();
    manager.SetClearColour(Colour(kBackground));
    manager.BeginFrame();
    MatrixManager::SetViewLookAt(Vector3{0.0f, 0.0f, 1.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f});
    BuildOrthographicMatrix(MatrixManager::Projection().current, kHeight * 0.5f, -kHeight * 0.5f, -kWidth * 0.5f,
                            kWidth * 0.5f, 10000.0f, -10000.0f);
    MatrixManager::Apply(false);
    for (HUDLayer layer : kLayerPassOrder)
        list.DrawLayer(LayerBit(layer));
    std::vector<PackedColour> pixels = ReadPixels(device, kWidth, kHeight);
    manager.EndFrame();
    return pixels;
}

TEST(SuperFruitPixelTest, TheHitCounterThenTheBlastRing)
{
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    OffscreenDevice gl = OpenOffscreenDevice(kWidth, kHeight, "super fruit pixel test");
    if (!gl.device)
        GTEST_SKIP() << gl.failure;
    {
        DisplayDeviceScope display(gl.device.get(), kWidth, kHeight);
        const Matrix44 savedProjection = MatrixManager::Projection().current;
        const Matrix44 savedView = MatrixManager::View().current;
        const Colour savedClear = Brimsel::DisplayManagerPC::Instance().GetClearColour();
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
            const std::vector<PackedColour> counting = DrawFrame(*gl.device, list);
            EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/super_fruit_hits.png", counting, kWidth, kHeight));
            // "7 HIT" beside the fruit, off it along the control's tilt.
            const Vector3 at = control->m_position;
            EXPECT_GT(Count(counting, at.x - 80.0f, at.y - 30.0f, at.x + 80.0f, at.y + 30.0f, Warm), 150);
            EXPECT_EQ(At(counting, 0.0f, -160.0f), kBackground);

            while (control->m_timer < 3.05f)
                list.Update(kFrame);
            const std::vector<PackedColour> blast = DrawFrame(*gl.device, list);
            EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/super_fruit_blast.png", blast, kWidth, kHeight));
            // The ring's rim around the fruit, its middle clear.
            const float r = control->m_innerRadius;
            ASSERT_GT(r, 100.0f);
            EXPECT_GT(Count(blast, -239.0f, -179.0f, 239.0f, 179.0f, Light), 500);
            EXPECT_FALSE(Light(At(blast, 0.0f, -60.0f)));
            list.DestroyAll();
        }
        SuperFruitControl::Shutdown();
        UnloadSharedFonts();
        WaveManager::GetInstance().m_timeScale = 1.0f;
        MatrixManager::Projection().current = savedProjection;
        MatrixManager::View().current = savedView;
        ReleaseImmediateDrawingResources();
        Brimsel::DisplayManagerPC::Instance().SetClearColour(savedClear);
    }
}

}  // namespace
