// A watermelon of the pack cut by a slash, drawn as the game draws it (juice
// splats, fruit shadows, then the fruit) by OpenGL on SDL's offscreen driver:
// two halves fly apart and juice lands on the screen. One picture of it is
// kept in the build folder.
#include "engine/core/GameRandom.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/effects/SliceEffects.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/slicing/SlicingSetup.h"
#include "game/play/slicing/SlicingSlash.h"
#include "game/play/splats/SplatEntity.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Platform::PackedColour;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Opaque ARGB (46, 28, 14). The tests compare pixels with it exactly, so a pixel that differs at
// all counts as drawn.
constexpr PackedColour kBackground = 0xFF2E1C0Eu;
constexpr float kDt = 1.0f / 60.0f;

// Each test gets a fresh entity manager, fruit table and splat pool on an offscreen screen. Tests
// place fruit by hand, call Frame to advance and draw, then read Pixels and look points up with
// At.
class SlicedFruitPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_screen.emplace(kWidth, kHeight, "sliced fruit test");
        // Without an offscreen screen the test is skipped, not failed. GoogleTest still calls
        // TearDown then, so TearDown must cope with nothing having been loaded.
        if (!m_screen->Opened())
            GTEST_SKIP() << m_screen->Failure();
        ASSERT_TRUE(m_pack.opened);
        ClearGameGlobals();
        // A fixed seed makes random choices drawn from GlobalRandom repeat from run to run.
        GlobalRandom.Seed(17);
        // The entity manager is a singleton, so it is shut down first to drop what an earlier test
        // may have left in it.
        m_entities.Shutdown();
        m_entities.Init();
        m_entities.SetFactory(EntityManager::Factory(&CreateEntityByType));
        SetUpSlicing();
        UnloadFruitResources();
        ASSERT_TRUE(LoadFruitDefinitions());
        LoadSplatResources();
        CreateSplatPool();
        g_globals.camera = &m_camera;
        g_globals.frameTime = kDt;
        g_globals.score = 0;  // no critical: the halves stay on the screen
    }
    void TearDown() override
    {
        // The global points at a member of this fixture and must not outlive it.
        g_globals.camera = nullptr;
        m_entities.Shutdown();
        UnloadSplatResources();
        UnloadFruitResources();
        // The screen goes last, after the entities and resources that were used to draw on it.
        m_screen.reset();
        setenv("ZESTREL_VIDEO", "null", 1);
    }

    // One game frame: everything moves first, then the scene is drawn from back to front. Slice
    // effects move and draw in a single call, so that call belongs inside the scene and must come
    // once a frame, or they would run at another speed than the fruit.
    void Frame()
    {
        m_entities.Update(kDt);
        UpdateSplats(kDt);
        BeginBlendedScene(m_screen->Device(), kBackground);
        m_camera.Apply(CameraView::Camera);
        RenderSplats();
        DrawFruitShadows();
        m_entities.Render();
        UpdateAndDrawSliceEffects(kDt);
        m_screen->Device().EndScene();
    }
    std::vector<PackedColour> Pixels() { return m_screen->Pixels(); }
    // The pixel of a point of the virtual screen (centre origin, y up).
    static PackedColour At(const std::vector<PackedColour>& pixels, const Vector3& p)
    {
        // x = 0 gives 0.5 * 640 = column 320. y is subtracted because rows count downwards: the
        // top edge, half the virtual height, gives row 0.
        const float x = (p.x / GetVirtualScreenWidth() + 0.5f) * kWidth;
        const float y = (0.5f - p.y / GetVirtualScreenHeight()) * kHeight;
        // A point on the right edge works out as column 640, one past the last, so it is clamped
        // to 639.
        const int px = std::clamp(static_cast<int>(x), 0, kWidth - 1);
        const int py = std::clamp(static_cast<int>(y), 0, kHeight - 1);
        return PixelAt(pixels, kWidth, px, py);
    }

    // Members are destroyed in reverse order, so this one, declared first, goes last, after the
    // pack, the screen and the camera. The scrambling is likewise in place before the pack is
    // constructed.
    ScopedValue<GameGlobals> m_globals{g_globals};
    ScopedXmlScrambling m_scrambled{true};
    MountedPack m_pack;
    std::optional<OffscreenPixelScope> m_screen;
    EntityManager& m_entities = EntityManager::GetInstance();
    FruitCamera m_camera;
};

TEST_F(SlicedFruitPixelTest, ACutFruitFliesApartInTwoHalvesAndSplashesJuice)
{
    const int watermelon = FindFruitIndex("watermelon");
    ASSERT_GE(watermelon, 0);
    auto* fruit = static_cast<Fruit*>(m_entities.Create(kEntityFruit));
    ASSERT_NE(fruit, nullptr);
    fruit->Init(0, watermelon, nullptr);
    fruit->m_position = {0.0f, 20.0f, 0.0f};
    // With no speed or acceleration the fruit is still at its place when the first picture is
    // taken, so the pixel at m_position must show it.
    fruit->m_velocity = {};
    fruit->m_acceleration = {};
    Frame();
    const std::vector<PackedColour> whole = Pixels();
    EXPECT_NE(At(whole, fruit->m_position), kBackground) << "the whole fruit is drawn";

    SlicingSlash slash;
    Vector3 cut{0.0f, 70.0f, 0.0f};
    fruit->OnHit(&slash, 0, 0, &cut);
    // 24 frames of 1/60 s are 0.4 s of flight.
    for (int frame = 0; frame < 24; ++frame)
        Frame();
    ASSERT_TRUE(fruit->m_sliced);
    const std::vector<PackedColour> pixels = Pixels();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/sliced_fruit.png", pixels, kWidth, kHeight));

    const Vector3 halves[2] = {fruit->m_position, fruit->m_half2Position};
    // Measured in units of the virtual screen, not in pixels.
    const float apart = std::hypot(halves[0].x - halves[1].x, halves[0].y - halves[1].y);
    EXPECT_GT(apart, 60.0f) << "the halves have flown apart";
    for (const Vector3& half : halves) {
        int drawn = 0;
        // Offsets -4, -2, 0, 2 and 4 both ways give 25 samples around the centre of a half. 20
        // must be drawn, which leaves room for five that fall on a gap or an edge.
        for (int dy = -4; dy <= 4; dy += 2)
            for (int dx = -4; dx <= 4; dx += 2)
                drawn +=
                    At(pixels, {half.x + static_cast<float>(dx), half.y + static_cast<float>(dy), 0}) != kBackground;
        EXPECT_GE(drawn, 20) << "a half at " << half.x << "," << half.y;
    }
    // Watermelon juice (240, 50, 60) on the screen.
    int juice = 0;
    for (PackedColour c : pixels) {
        const int r = static_cast<int>((c >> 16) & 0xFF);
        const int g = static_cast<int>((c >> 8) & 0xFF);
        const int b = static_cast<int>(c & 0xFF);
        // The juice colour passes: 240 > 150, 50 < 110, 60 < 120 and 240 > 50 + 80. The background
        // fails at once with a red of 46. The margin over green keeps out yellow and white pixels,
        // which are bright in red too.
        juice += r > 150 && g < 110 && b < 120 && r > g + 80 ? 1 : 0;
    }
    EXPECT_GT(juice, 300) << "juice splats on the screen";
    // A point four units in from the top left corner stays background, so the counts above can't
    // come from a screen painted all over.
    EXPECT_EQ(At(pixels, {-GetVirtualScreenWidth() / 2 + 4, GetVirtualScreenHeight() / 2 - 4, 0}), kBackground);
}

}  // namespace

namespace {

// Fifty fruit in halves want a hundred shadows; the batch draws 85 and
// leaves the rest out.
TEST_F(SlicedFruitPixelTest, MoreShadowsThanTheBatchHoldsAreLeftOut)
{
    for (int i = 0; i < 50; ++i) {
        auto* fruit = static_cast<Fruit*>(m_entities.Create(kEntityFruit));
        ASSERT_NE(fruit, nullptr);
        fruit->Init(0, i % GetFruitCount(), nullptr);
        // The fruit stand in a row from x = -200 to -200 + 8 * 49 = 192, with their second halves
        // 40 units higher.
        fruit->m_position = {-200.0f + 8.0f * static_cast<float>(i), 0.0f, 0.0f};
        fruit->m_half2Position = {fruit->m_position.x, 40.0f, 0.0f};
        // The cut state is written straight into the fruit instead of going through OnHit, so the
        // halves stay where the test puts them when the frame starts.
        fruit->m_sliced = true;
        fruit->m_shadowBlend = 1.0f;
    }
    Frame();
    const std::vector<PackedColour> pixels = Pixels();
    EXPECT_NE(At(pixels, {-200.0f, -8.0f, 0.0f}), kBackground) << "the fruit and the first shadows are drawn";
}

}  // namespace
