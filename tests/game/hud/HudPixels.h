#pragma once

#include "engine/render/DisplayManager.h"
#include "game/ui/controls/ControlKind.h"
#include "game/ui/controls/ControlList.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/Pixels.h"

#include <vector>

// The HUD's pixel tests draw the logical screen at 4:3, 480 x 360, one unit a
// pixel, with the centre at the origin and y up.
inline constexpr int kHudWidth = 480;
inline constexpr int kHudHeight = 360;

inline Platform::PackedColour HudPixelAt(const std::vector<Platform::PackedColour>& pixels, float x, float y)
{
    return LogicalPixelAt(pixels, kHudWidth, kHudHeight, x, y);
}

template <class Test>
int CountHudPixels(const std::vector<Platform::PackedColour>& pixels, float left, float bottom, float right, float top,
                   Test test)
{
    return CountLogicalPixels(pixels, kHudWidth, kHudHeight, left, bottom, right, top, test);
}

// The list's layers over a frame cleared to background, read back; the
// controls' pre-render step first when preRenderDt is above zero.
inline std::vector<Platform::PackedColour> DrawHudLayers(Platform::GraphicsDevice& device, ControlList& list,
                                                         Platform::PackedColour background, float preRenderDt)
{
    BeginLogicalFrame(kHudWidth, kHudHeight, background);
    if (preRenderDt > 0.0f)
        list.PreRenderAll(preRenderDt);
    for (HUDLayer layer : kLayerPassOrder)
        list.DrawLayer(LayerBit(layer));
    std::vector<Platform::PackedColour> pixels = ReadPixels(device, kHudWidth, kHudHeight);
    Brimsel::DisplayManagerPC::Instance().EndFrame();
    return pixels;
}
