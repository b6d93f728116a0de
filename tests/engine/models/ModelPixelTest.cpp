/*
 * Draws a coloured square through RenderDepthSorted on an offscreen device and checks single
 * pixels of the result. SquareModel writes the square as the bytes of a model file and
 * ResourceLoader reads them back, so each test also exercises the writer and the loader. The
 * fixture begins a scene and clears it to opaque black before the test body runs, and the tests
 * tell a drawn pixel from an empty one by comparing with that black. Where no device can be
 * opened, the tests are skipped.
 */
#include "engine/render/DisplayManager.h"

#include "engine/models/Model.h"
#include "engine/models/ModelFileWriter.h"
#include "engine/models/ModelLoader.h"
#include "engine/models/ResourceLoader.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/DisplayDeviceScope.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace Brimsel;

namespace {

constexpr int kSize = 64;

// A one-mesh model of a square over the middle of the screen, one colour,
// wound counter-clockwise as seen from the camera unless told otherwise.
std::vector<std::uint8_t> SquareModel(std::uint32_t colour, bool clockwise)
{
    std::vector<ModelVertex> vertices(4);
    // The low bit of i picks the side and the high bit the row: 0 is lower left, 1 lower right, 2
    // upper left and 3 upper right. Taking 0.5 off puts the corners at -0.5 and 0.5, which in clip
    // space covers pixels 16 to 48 of the 64.
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = static_cast<float>(i & 1);
        vertices[i].v = static_cast<float>(i >> 1);
        vertices[i].colour = colour;
        vertices[i].normal = Vector3{0, 0, 1};
        vertices[i].position = Vector3{vertices[i].u - 0.5f, vertices[i].v - 0.5f, 0.5f};
    }
    ModelFileGeometry geometry;
    // Corners 0, 1, 2 run lower left, lower right, upper left, which is counter-clockwise.
    // Swapping the last two of each triangle reverses the winding and keeps the same area.
    geometry.indices =
        clockwise ? std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1} : std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3};
    // The format word, the count and the packed bytes describe one buffer and have to agree, so a
    // change to the vertex layout must reach all of them.
    geometry.formatWord = ModelVertexFormatWord();
    geometry.vertexCount = 4;
    geometry.vertexBytes = PackModelVertices(vertices);
    ModelFileMesh mesh;
    mesh.name = "Square";
    ModelFileMaterial material;
    material.name = "Plain";
    mesh.materials = {material};
    mesh.geometries = {geometry};
    ModelFileContents model;
    model.name = "Square";
    model.meshes = {mesh};
    return WriteModelFile(model);
}

class ModelPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        OffscreenDevice gl = OpenOffscreenDevice(kSize, kSize, "model test");
        // The skip returns from SetUp, but TearDown still runs; the members are then empty and
        // resetting them does nothing.
        if (!gl.device)
            GTEST_SKIP() << gl.failure;
        m_window = std::move(gl.window);
        m_device = std::move(gl.device);
        m_device->SetRenderState(Platform::RenderState::CullMode, 1);
        m_device->BeginScene();
        m_device->Clear(Platform::ClearTarget | Platform::ClearDepth, 0xFF000000u, 1.0f, 0);
        m_display.emplace(m_device.get());
        RegisterModelLoaders();
    }

    void TearDown() override
    {
        // Torn down in reverse of the setup: the display scope holds a plain pointer to the
        // device, and the device was opened together with the window.
        m_display.reset();
        m_device.reset();
        m_window.reset();
    }

    Platform::PackedColour Pixel(int x, int y) { return PixelAt(ReadPixels(*m_device, kSize, kSize), kSize, x, y); }

    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Platform::GraphicsDevice> m_device;
    std::optional<DisplayDeviceScope> m_display;
};

TEST_F(ModelPixels, RigidBodyDrawsTheVertexColourOverWhite)
{
    // Bytes R, G, B, A from the low byte: orange, alpha 0 (the effect draws opaque).
    SmartPtr<Model> model = ResourceLoader::LoadBytes(SquareModel(0x0040A0F0u, false), "models");
    ASSERT_TRUE(model);
    RenderDepthSorted(model, Matrix44::Identity());
    const Platform::PackedColour centre = Pixel(kSize / 2, kSize / 2);
    // The vertex colour keeps red in its lowest byte while a pixel read back keeps it in bits 16
    // to 23, so 0x0040A0F0 comes back with red F0, green A0 and blue 40. The tolerance of 2 leaves
    // room for rounding.
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 0xF0, 2);
    EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xFF), 0xA0, 2);
    EXPECT_NEAR(static_cast<int>(centre & 0xFF), 0x40, 2);
    EXPECT_EQ(Pixel(2, 2), 0xFF000000u);
    // The pass leaves its states behind and the emulation is back in charge.
    EXPECT_EQ(m_device->GetRenderState(Platform::RenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(m_device->GetProgram(), nullptr);
}

TEST_F(ModelPixels, ClockwiseTrianglesAreCulled)
{
    SmartPtr<Model> model = ResourceLoader::LoadBytes(SquareModel(0xFFFFFFFFu, true), "models");
    ASSERT_TRUE(model);
    RenderDepthSorted(model, Matrix44::Identity());
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2), 0xFF000000u);
}

TEST_F(ModelPixels, WorldMatrixMovesTheModel)
{
    SmartPtr<Model> model = ResourceLoader::LoadBytes(SquareModel(0xFFFFFFFFu, false), "models");
    ASSERT_TRUE(model);
    // Half a unit of clip space is 16 pixels here, so the square moves from 16..48 to 32..64
    // across and to 0..32 down from the top. Pixel (28, 36) is then outside it and (36, 28)
    // inside.
    RenderDepthSorted(model, Matrix44::FromTranslation(Vector3{0.5f, 0.5f, 0}));
    EXPECT_EQ(Pixel(kSize / 2 - 4, kSize / 2 + 4), 0xFF000000u);  // lower left of centre: empty now
    EXPECT_NE(Pixel(kSize / 2 + 4, kSize / 2 - 4), 0xFF000000u);  // upper right: covered
}

}  // namespace
