#pragma once

#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/ScopedEnv.h"

#include <cstdlib>
#include <memory>
#include <string>

// A hidden window of SDL's offscreen driver (unless the caller chose another)
// with an OpenGL device on it, for pixel tests and benchmarks. When either
// cannot be made, failure says why and the test skips. The OpenGL backend is
// chosen only while the two are made.
struct OffscreenDevice {
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::GraphicsDevice> device;
    std::string failure;
};

inline OffscreenDevice OpenOffscreenDevice(int width, int height, const char* title)
{
    OffscreenDevice made;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const ScopedEnv video("ZESTREL_VIDEO", "gl");
    Platform::WindowDesc desc;
    desc.title = title;
    desc.clientWidth = width;
    desc.clientHeight = height;
    desc.visible = false;
    made.window = Platform::CreateAppWindow(desc);
    if (!made.window) {
        made.failure = "no SDL window can be made here";
        return made;
    }
    Platform::PresentParameters parameters;
    parameters.backBufferWidth = static_cast<std::uint32_t>(width);
    parameters.backBufferHeight = static_cast<std::uint32_t>(height);
    parameters.vsync = false;
    std::string failure;
    made.device = Platform::CreateGraphicsDevice(*made.window, parameters, &failure);
    if (!made.device)
        made.failure = "no OpenGL 3.3 core context: " + failure;
    return made;
}
