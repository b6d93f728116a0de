#pragma once

// Platform-internal: the OpenGL 3.3 core device.

#include "platform/gfx/GraphicsDevice.h"

#include <memory>
#include <string>

namespace Platform {

class Window;

// Null, with the reason, when the window has no SDL side or the system gives
// no OpenGL 3.3 core context.
std::unique_ptr<GraphicsDevice> CreateGlGraphicsDevice(Window& window, const PresentParameters& parameters,
                                                       std::string& failure);

}  // namespace Platform
