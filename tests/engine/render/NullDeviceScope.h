#pragma once

#include "engine/render/DisplayManager.h"
#include "platform/gfx/NullGraphicsDevice.h"

// Installs a null device as the display manager's for one test.
class NullDeviceScope {
public:
    NullDeviceScope() { Brimsel::DisplayManagerPC::Instance().SetDevice(&device); }
    ~NullDeviceScope() { Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr); }
    NullDeviceScope(const NullDeviceScope&) = delete;
    NullDeviceScope& operator=(const NullDeviceScope&) = delete;

    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
};
