// The game state's draw, by OpenGL on SDL's offscreen driver, puts the
// current game background behind the world: whichever picture the item
// set-up equipped fills the screen.
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/round/GameState.h"
#include "game/progress/items/GameBackground.h"
#include "game/shared/GameGlobals.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using Platform::PackedColour;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Opaque green, set as the clear colour so that a pixel no picture covered can be told apart.
// DrawnPixel also returns it when the read-back is too short.
constexpr PackedColour kClear = 0xFF00FF00u;

class BackgroundPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opened first, so a machine without the offscreen driver skips before anything else is
        // set up. TearDown still runs after a skip and has to cope with an empty set-up.
        m_screen.emplace(kWidth, kHeight, "background test");
        if (!m_screen->Opened())
            GTEST_SKIP() << m_screen->Failure();
        ASSERT_TRUE(m_pack.opened);
        // Must come before the camera is assigned below, or the pointer would be cleared again.
        ClearGameGlobals();
        Brimsel::DisplayManagerPC::Instance().SetClearColour(Colour{kClear});
        m_camera.SetProjection(1.0f, 10000.0f, 16.95f, 11.3f);
        g_globals.camera = &m_camera;
        g_gameState.logoTimer = 0.0f;
    }
    void TearDown() override
    {
        // The background goes while the screen still exists; m_screen is reset only afterwards.
        ReleaseGameBackground();
        g_gameState = GameStateVariables();
        m_screen.reset();
        // The environment outlasts the fixture; the final 1 overwrites whatever value is set at
        // this point.
        setenv("ZESTREL_VIDEO", "null", 1);
    }

    // The pixel a quarter down the middle of one drawn frame.
    PackedColour DrawnPixel()
    {
        Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
        display.BeginFrame();
        GameState::Draw(0.0f, true);
        display.EndFrame();
        std::vector<PackedColour> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_screen->Device().ReadBackBuffer(pixels, width, height));
        if (pixels.size() < std::size_t{kWidth} * kHeight)
            return kClear;
        // Row 60, column 160: 60 * 320 + 160 = 19360. Alpha is forced to full so that only the
        // colour decides the comparisons.
        return pixels[std::size_t{kHeight / 4} * kWidth + kWidth / 2] | 0xFF000000u;
    }

    // Members are built in this order before SetUp runs and destroyed in reverse, so the pack goes
    // before the scrambling setting.
    ScopedValue<GameGlobals> m_globals{g_globals};
    ScopedValue<GameStateVariables> m_state{g_gameState};
    ScopedXmlScrambling m_scrambled{true};
    MountedPack m_pack;
    std::optional<OffscreenPixelScope> m_screen;
    FruitCamera m_camera;
};

TEST_F(BackgroundPixelTest, TheEquippedBackgroundFillsTheScreen)
{
    LoadGameBackground(nullptr);
    ASSERT_NE(GetGameBackground(), nullptr);
    const PackedColour plain = DrawnPixel();
    // Loaded over the first background with no release between, so the second frame also shows
    // that equipping replaces the picture.
    LoadGameBackground("bg_dusk");
    ASSERT_NE(GetGameBackground(), nullptr);
    const PackedColour dusk = DrawnPixel();
    ReleaseGameBackground();
    const PackedColour none = DrawnPixel();

    EXPECT_NE(plain, kClear) << "the background covers the screen";
    EXPECT_NE(dusk, kClear);
    EXPECT_NE(dusk, plain) << "the equipped picture is the one drawn";
    EXPECT_NE(none, dusk) << "a released picture is drawn no more";
    EXPECT_NE(none, plain);
}

}  // namespace
