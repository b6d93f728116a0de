// Text of a font from the data pack drawn through OpenGL on an offscreen
// window: lit pixels stay inside the glyph's box and take the text colour.

#include "engine/render/BrimselCamera.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/BitmapFont.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/DisplayDeviceScope.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// Side of the square window in pixels. Half of it, 32, is where world x and y of 0 land.
constexpr int kSize = 64;

class BitmapTextPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.opened);

        OffscreenDevice gl = OpenOffscreenDevice(kSize, kSize, "text test");
        // A machine that cannot open a device skips the test instead of failing it. GoogleTest
        // still runs TearDown then, which finds the window, device and display members empty.
        if (!gl.device)
            GTEST_SKIP() << gl.failure;
        m_window = std::move(gl.window);
        m_device = std::move(gl.device);
        m_display.emplace(m_device.get(), kSize, kSize);

        // Unlit vertex colours times the texture, blended by alpha.
        m_device->SetRenderState(RenderState::Lighting, 0);
        m_device->SetRenderState(RenderState::ZEnable, 0);
        m_device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_device->SetRenderState(RenderState::SrcBlend, StateValue(BlendFactor::SrcAlpha));
        m_device->SetRenderState(RenderState::DestBlend, StateValue(BlendFactor::InvSrcAlpha));
        m_device->SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::Modulate));
        m_device->SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(TextureOp::Modulate));
        // The matrix state is reached through static calls and may hold what an earlier test left,
        // so it is reset before the camera applies its own.
        MatrixManager::Reset();
        m_camera.ApplyScreenSpace();
        m_device->BeginScene();
        // Opaque black, because the test counts any pixel with a non-zero red, green or blue as
        // lit.
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    }

    void TearDown() override
    {
        // What was used with the device goes while it is still alive, then the display scope that
        // was given a pointer to it, then the device, and last the window.
        m_font.Unload();
        ReleaseImmediateDrawingResources();
        m_display.reset();
        m_device.reset();
        m_window.reset();
    }

    std::vector<PackedColour> Pixels() { return ReadPixels(*m_device, kSize, kSize); }

    MountedPack m_pack;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<GraphicsDevice> m_device;
    std::optional<DisplayDeviceScope> m_display;
    Brimsel::BrimselCamera m_camera;
    Brimsel::BitmapFont m_font;
};

TEST_F(BitmapTextPixelTest, GlyphPixelsLieInsideItsBoxInTheTextColour)
{
    ASSERT_TRUE(m_font.Load("fonts/zestrel_numbers.fnt"));
    ASSERT_TRUE(m_font.GetPageTexture(0));
    const Brimsel::BitmapGlyph* glyph = m_font.FindGlyph('8');
    ASSERT_NE(glyph, nullptr);

    // Screen space: the origin at the window centre, y up.
    constexpr float kScale = 40.0f;
    const Vector3 position{-16.0f, 20.0f, 0.0f};
    m_font.DrawTextEx(Utf8Iterator("8"), position, Colour(0xFF00FF00u), kScale, 0, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);

    // World to window pixels: x moves right by half the window and y is turned over, since rows
    // count downwards. With no glyph offsets the box would start at -16 + 32 = 16 across and 32 -
    // 20 = 12 down; the glyph's offsets and sizes are multiplied by the scale.
    const float left = position.x + kScale * glyph->xoffset + kSize / 2.0f;
    const float right = left + kScale * glyph->width;
    const float top = kSize / 2.0f - (position.y - kScale * glyph->yoffset);
    const float bottom = top + kScale * glyph->height;
    int lit = 0;
    const std::vector<PackedColour> pixels = Pixels();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const PackedColour pixel = pixels[static_cast<std::size_t>(y) * kSize + x];
            if ((pixel & 0x00FFFFFFu) == 0)
                continue;
            ++lit;
            EXPECT_TRUE(x >= std::floor(left) - 1 && x <= std::ceil(right) && y >= std::floor(top) - 1 &&
                        y <= std::ceil(bottom))
                << "lit at " << x << ", " << y;
            // The mask keeps red and blue. Blending at a glyph's soft edge dims the green over
            // black but cannot add either.
            EXPECT_EQ(pixel & 0x00FF00FFu, 0u) << "only green at " << x << ", " << y;
        }
    }
    // A glyph is mostly stroke and background; neither fills its box.
    const float box = (right - left) * (bottom - top);
    EXPECT_GT(lit, static_cast<int>(box * 0.1f));
    // An untextured quad would light the whole box and break this bound, while an empty picture
    // leaves lit at 0 and breaks the one before.
    EXPECT_LT(lit, static_cast<int>(box * 0.95f));
}

}  // namespace
