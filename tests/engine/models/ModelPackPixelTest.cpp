// The pack's bomb and fruit drawn through the built-in effect by OpenGL on
// SDL's offscreen driver; one picture of them is kept in the build folder.
#include "engine/render/DisplayManager.h"

#include "engine/models/Model.h"
#include "engine/models/ModelLoader.h"
#include "engine/render/MatrixManager.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/engine/models/ModelPackSupport.h"
#include "tests/support/DisplayDeviceScope.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

using namespace Brimsel;

namespace {

constexpr int kSize = 128;
constexpr Platform::PackedColour kBackground = 0xFF305080u;

// Model units to the screen: scaled into clip space, turned about x, then
// moved; z toward the viewer is nearer.
Matrix44 Placement(float scale, float turnX, float x, float y)
{
    Matrix44 world = Matrix44::FromScale(Vector3{scale, scale, scale});
    world.RotateX(std::sin(turnX), std::cos(turnX));
    world.m[3][0] = x;
    world.m[3][1] = y;
    return world;
}

class PackModelPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.opened);
        OffscreenDevice gl = OpenOffscreenDevice(kSize, kSize, "pack model test");
        if (!gl.device)
            GTEST_SKIP() << gl.failure;
        m_window = std::move(gl.window);
        m_device = std::move(gl.device);
        m_device->SetRenderState(Platform::RenderState::CullMode, 1);
        m_device->SetRenderState(Platform::RenderState::ZEnable, 1);
        m_device->SetRenderState(Platform::RenderState::ZWriteEnable, 1);
        m_device->BeginScene();
        m_device->Clear(Platform::ClearTarget | Platform::ClearDepth, kBackground, 1.0f, 0);
        m_display.emplace(m_device.get());
        // Depth 0.5 at z = 0, nearer as z grows.
        m_savedProjection = MatrixManager::Projection().current;
        Matrix44 projection = Matrix44::FromScale(Vector3{1, 1, -1});
        projection.m[3][2] = 0.5f;
        MatrixManager::Projection().current = projection;
    }

    void TearDown() override
    {
        MatrixManager::Projection().current = m_savedProjection;
        m_display.reset();
        m_device.reset();
        m_window.reset();
    }

    std::vector<Platform::PackedColour> Pixels() { return ReadPixels(*m_device, kSize, kSize); }

    static Platform::PackedColour At(const std::vector<Platform::PackedColour>& pixels, int x, int y)
    {
        return PixelAt(pixels, kSize, x, y);
    }

    MountedPack m_pack;
    Matrix44 m_savedProjection;
    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Platform::GraphicsDevice> m_device;
    std::optional<DisplayDeviceScope> m_display;
};

TEST_F(PackModelPixels, PurpleBombIsDrawnWithItsTextureAndFuseUp)
{
    SmartPtr<Model> bomb = LoadModel("models/Fruit/Bomb_purple.mmd");
    ASSERT_TRUE(bomb);
    // The game's turn of 270 degrees about x: the fuse points up the screen.
    RenderDepthSorted(bomb, Placement(1.0f / 200, 1.5f * 3.14159265f, 0, 0));
    const std::vector<Platform::PackedColour> pixels = Pixels();

    // The body: the texture's purple under the shading kept in the vertices.
    const Platform::PackedColour body = At(pixels, kSize / 2, kSize / 2 + 4);
    EXPECT_GT(Channel(body, 0), Channel(body, 8) + 40);
    EXPECT_GT(Channel(body, 16), Channel(body, 8) + 25);
    // The tan fuse above the body, toward the top of the picture.
    const Platform::PackedColour fuse = At(pixels, kSize / 2, kSize / 2 - 26);
    EXPECT_NE(fuse, kBackground);
    EXPECT_GT(Channel(fuse, 16), Channel(fuse, 0) + 30);
    // Nothing below the body.
    EXPECT_EQ(At(pixels, kSize / 2, kSize / 2 + 26), kBackground);
}

TEST_F(PackModelPixels, PictureOfTheFruitAndTheBomb)
{
    SmartPtr<Model> fruit = LoadModel("models/Fruit/watermelon_single.mmd");
    SmartPtr<Model> outline = LoadModel("models/Fruit/watermelon_outline.mmd");
    SmartPtr<Model> piece = LoadModel("models/Fruit/watermelon_w_piece_2.mmd");
    SmartPtr<Model> bomb = LoadModel("models/Fruit/Bomb.mmd");
    ASSERT_TRUE(fruit && outline && piece && bomb);
    // The whole fruit tilted back as the menus show it, with its outline; a
    // half showing its cut face; the bomb with its fuse up.
    RenderDepthSorted(outline, Placement(1.0f / 220, -1.22f, -0.5f, 0.45f));
    RenderDepthSorted(fruit, Placement(1.0f / 220, -1.22f, -0.5f, 0.45f));
    RenderDepthSorted(piece, Placement(1.0f / 220, 0.6f, -0.5f, -0.5f));
    RenderDepthSorted(bomb, Placement(1.0f / 200, 1.5f * 3.14159265f, 0.5f, 0.0f));
    const std::vector<Platform::PackedColour> pixels = Pixels();

    const Platform::PackedColour rind = At(pixels, kSize / 4, kSize / 4);
    EXPECT_GT(Channel(rind, 8), Channel(rind, 16));  // green
    const Platform::PackedColour flesh = At(pixels, kSize / 4, kSize * 3 / 4);
    EXPECT_GT(Channel(flesh, 16), Channel(flesh, 8) + 60);  // red
    const Platform::PackedColour bombBody = At(pixels, kSize * 3 / 4, kSize / 2 + 4);
    EXPECT_LT(Channel(bombBody, 16), 80);  // dark

    // Scaled up four times so that the picture can be looked at.
    std::vector<Platform::PackedColour> large(std::size_t{kSize} * kSize * 16);
    for (int y = 0; y < kSize * 4; ++y)
        for (int x = 0; x < kSize * 4; ++x)
            large[static_cast<std::size_t>(y) * kSize * 4 + static_cast<std::size_t>(x)] = At(pixels, x / 4, y / 4);
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/pack_models.png", large, kSize * 4, kSize * 4));
}

}  // namespace
