/*
 * Gives drawing code one null check that covers both a missing and a lost device.
 */
#include "engine/render/DeviceAccess.h"

#include "engine/render/DisplayManager.h"

namespace Brimsel {

Platform::GraphicsDevice* ReadyDevice()
{
    const DisplayManagerPC& display = DisplayManagerPC::Instance();
    return display.IsDeviceReady() ? display.GetDevice() : nullptr;
}

}  // namespace Brimsel
