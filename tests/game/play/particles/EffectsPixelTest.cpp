// The shipped effects drawn by OpenGL on SDL's offscreen driver, one to a
// cell, a quarter of a second after they start; each picture is kept in the
// build folder.
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/particles/ParticleManager.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::PackedColour;

// Four columns and three rows divide the picture into cells of 160 x 160 pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The same value clears the screen and is compared with the pixels afterwards, so whatever differs
// from it counts as drawn.
constexpr PackedColour kBackground = 0xFF2E1C0Eu;
constexpr int kColumns = 4;
constexpr int kRows = 3;

// Effects are listed row by row from the top left. The picture name serves for the PNG file, the
// test's name and the failure output.
struct EffectSheet {
    const char* picture;
    std::array<const char*, kColumns * kRows> effects;
};

// The game's own effects, and the juice bursts of fruit of several colours.
const EffectSheet kSheets[] = {
    {"effects",
     {"watermelon", "strawberry_sliced", "crit_hit", "bomb_smoke", "bomb_blast", "coin_collect", "confetti",
      "impact_fx", "bonus_star_impact", "bonus_mode_fx_blue", "blade_contact", "scorex2_trail"}},
    {"juice",
     {"apple", "orange", "black_pineapple", "kiwi", "pear", "banana_locked", "lime", "lemon", "coconut", "starfruit",
      "frostberry", "dragonfruit"}},
};

// Names the sheet in test output instead of dumping its bytes.
void PrintTo(const EffectSheet& sheet, std::ostream* out) { *out << sheet.picture; }

class EffectsPixelTest : public testing::TestWithParam<EffectSheet> {};

TEST_P(EffectsPixelTest, EveryShippedEffectDrawsInItsCell)
{
    const auto& effects = GetParam().effects;
    // The scrambling setting has to be in force before the pack is mounted.
    ScopedXmlScrambling scrambled{true};
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    OffscreenPixelScope screen(kWidth, kHeight, "effects test");
    // A machine that cannot open the offscreen screen skips the test instead of failing it.
    if (!screen.Opened())
        GTEST_SKIP() << screen.Failure();
    // Both random generators get a fixed seed, so the particles don't depend on tests run before.
    GlobalRandom.Seed(3);
    std::srand(3);
    ParticleManager& particles = ParticleManager::GetInstance();
    particles.LoadDefinitions();

    // Logical screen 480 x 360, centre origin, y up.
    const auto centreOf = [](int cell) {
        // Cells are 120 logical units square: cell 0 is centred on (-180, 120) and cell 11, in
        // column 3 of row 2, on (180, -120).
        const float x = (static_cast<float>(cell % kColumns) + 0.5f) * 480.0f / kColumns - 240.0f;
        const float y = 180.0f - (static_cast<float>(cell / kColumns) + 0.5f) * 360.0f / kRows;
        return Vector3{x, y, 0.0f};
    };
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        ParticleEmitter* emitter = particles.CreateEmitter(HashNameLower(effects[cell]));
        // Stops at a name the definitions lack, before the emitter is used.
        ASSERT_NE(emitter, nullptr) << effects[cell];
        emitter->position = centreOf(cell);
    }

    FruitCamera camera;
    Platform::GraphicsDevice& device = screen.Device();
    // Fifteen steps of a sixtieth make the quarter second.
    for (int frame = 0; frame < 15; ++frame) {
        using namespace Platform;
        particles.UpdateEmitters(1.0f / 60.0f, false);
        device.BeginScene();
        // Clearing in every frame leaves just the last one in the picture, so earlier frames
        // cannot add to the pixel count.
        device.Clear(ClearTarget | ClearDepth, kBackground, 1.0f, 0);
        device.SetRenderState(RenderState::Lighting, 0);
        // With the depth test off, particles in overlapping places are not hidden by those drawn
        // before them.
        device.SetRenderState(RenderState::ZEnable, 0);
        device.SetRenderState(RenderState::CullMode, StateValue(CullMode::None));
        device.SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::Modulate));
        device.SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(TextureOp::Modulate));
        camera.Apply(CameraView::Camera);
        // The passes run in rising order, so an effect is drawn whichever of the three it belongs
        // to.
        for (int pass = -1; pass <= 1; ++pass)
            particles.Render(1.0f / 60.0f, false, pass);
        device.EndScene();
    }
    std::vector<PackedColour> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(device.ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, static_cast<std::uint32_t>(kWidth));
    const std::string picture = std::string(ZESTREL_PICTURE_DIR "/") + GetParam().picture + ".png";
    EXPECT_TRUE(WritePng(picture, pixels, kWidth, kHeight));

    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        // Pixel rows count down from the top, as the cell rows do: cell 5 begins at (160, 160).
        const int left = (cell % kColumns) * kWidth / kColumns;
        const int top = (cell / kColumns) * kHeight / kRows;
        int drawn = 0;
        for (int y = top; y < top + kHeight / kRows; ++y)
            for (int x = left; x < left + kWidth / kColumns; ++x)
                drawn += pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] != kBackground;
        // A cell has 25600 pixels. More than 20 changed ones show that something was drawn,
        // without tying the test to an exact picture.
        EXPECT_GT(drawn, 20) << effects[cell];
    }

    // The particles are shut down while the graphics device still exists, as screen is destroyed
    // at the end of the scope.
    particles.Shutdown();
    // Later code in this process that reads the variable gets the null driver, replacing any value
    // set before.
    setenv("ZESTREL_VIDEO", "null", 1);
}

// The picture name becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, EffectsPixelTest, testing::ValuesIn(kSheets),
                         [](const testing::TestParamInfo<EffectSheet>& sheet) { return sheet.param.picture; });

}  // namespace
