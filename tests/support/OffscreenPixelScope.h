#pragma once

#include "engine/core/Colour.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/DisplayDeviceScope.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// An offscreen OpenGL device made the display manager's for one scope, with
// a screen of width x height. It puts back the matrices, the clear colour,
// the device and the screen rectangle it found, and lets go of the immediate
// drawing resources made on the device. When no device can be made, Opened()
// is false and Failure() says why, for the test to skip.
class OffscreenPixelScope {
public:
    OffscreenPixelScope(int width, int height, const char* title)
        : m_width(width),
          m_height(height),
          m_savedProjection(MatrixManager::Projection().current),
          m_savedView(MatrixManager::View().current),
          m_savedClear(Brimsel::DisplayManagerPC::Instance().GetClearColour())
    {
        OffscreenDevice gl = OpenOffscreenDevice(width, height, title);
        m_failure = gl.failure;
        m_window = std::move(gl.window);
        m_device = std::move(gl.device);
        if (m_device)
            m_display.emplace(m_device.get(), width, height);
    }
    ~OffscreenPixelScope()
    {
        MatrixManager::Projection().current = m_savedProjection;
        MatrixManager::View().current = m_savedView;
        ReleaseImmediateDrawingResources();
        Brimsel::DisplayManagerPC::Instance().SetClearColour(m_savedClear);
        m_display.reset();
        m_device.reset();
        m_window.reset();
    }
    OffscreenPixelScope(const OffscreenPixelScope&) = delete;
    OffscreenPixelScope& operator=(const OffscreenPixelScope&) = delete;

    bool Opened() const { return m_device != nullptr; }
    const std::string& Failure() const { return m_failure; }
    Platform::GraphicsDevice& Device() { return *m_device; }

    // The back buffer, top row first.
    std::vector<Platform::PackedColour> Pixels() { return ReadPixels(*m_device, m_width, m_height); }

private:
    int m_width;
    int m_height;
    Matrix44 m_savedProjection;
    Matrix44 m_savedView;
    Colour m_savedClear;
    std::string m_failure;
    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Platform::GraphicsDevice> m_device;
    std::optional<DisplayDeviceScope> m_display;
};

// Begins a display frame cleared to background in the orthographic
// projection of a logical screen of width x height, centred, y up, one unit
// a pixel.
inline void BeginLogicalFrame(int width, int height, Platform::PackedColour background)
{
    Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    display.SetClearColour(Colour(background));
    display.BeginFrame();
    MatrixManager::SetViewLookAt(Vector3{0.0f, 0.0f, 1.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f});
    BuildOrthographicMatrix(MatrixManager::Projection().current, height * 0.5f, -height * 0.5f, -width * 0.5f,
                            width * 0.5f, 10000.0f, -10000.0f);
    MatrixManager::Apply(false);
}

// Begins a scene cleared to background that draws blended, unlit vertex
// colours without depth, as the playfield draws.
inline void BeginBlendedScene(Platform::GraphicsDevice& device, Platform::PackedColour background)
{
    using namespace Platform;
    device.BeginScene();
    device.Clear(ClearTarget | ClearDepth, background, 1.0f, 0);
    device.SetRenderState(RenderState::Lighting, 0);
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::CullMode, StateValue(CullMode::None));
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, StateValue(BlendFactor::SrcAlpha));
    device.SetRenderState(RenderState::DestBlend, StateValue(BlendFactor::InvSrcAlpha));
    device.SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::Modulate));
    device.SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(TextureOp::Modulate));
}

// The pixel of a point of a logical screen of width x height (centre origin,
// y up, one unit a pixel).
inline Platform::PackedColour LogicalPixelAt(const std::vector<Platform::PackedColour>& pixels, int width, int height,
                                             float x, float y)
{
    return PixelAt(pixels, width, static_cast<int>(x + width * 0.5f), static_cast<int>(height * 0.5f - y));
}

// How many points of the logical rectangle, one unit apart, pass test.
template <class Test>
int CountLogicalPixels(const std::vector<Platform::PackedColour>& pixels, int width, int height, float left,
                       float bottom, float right, float top, Test test)
{
    int found = 0;
    for (float y = bottom; y < top; y += 1.0f)
        for (float x = left; x < right; x += 1.0f)
            found += test(LogicalPixelAt(pixels, width, height, x, y)) ? 1 : 0;
    return found;
}
