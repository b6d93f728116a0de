/*
 * Picks the backend from the window's dynamic type: a NullWindow gets the null device unless
 * creation is told to fail, and any other window goes to CreateGlGraphicsDevice.
 */
#include "platform/gfx/GlGraphicsDevice.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "platform/window/Window.h"

namespace Platform {

std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(Window& window, const PresentParameters& parameters,
                                                     std::string* failure)
{
    if (dynamic_cast<NullWindow*>(&window) != nullptr) {
        if (!NullDeviceCreationFails())
            return std::make_unique<NullGraphicsDevice>(parameters);
        if (failure != nullptr)
            *failure = "OpenGL 3.3 core is not available (simulated)";
        return nullptr;
    }
    // The caller's pointer may be null, so the reason is collected in a local string and copied
    // out only on failure.
    std::string reason;
    auto device = CreateGlGraphicsDevice(window, parameters, reason);
    if (!device && failure != nullptr)
        *failure = reason;
    return device;
}

}  // namespace Platform
