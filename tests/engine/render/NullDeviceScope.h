#pragma once

#include "engine/render/DisplayManager.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/support/DisplayDeviceScope.h"

// Installs a null device as the display manager's for one test.
class NullDeviceScope {
public:
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};

private:
    DisplayDeviceScope m_display{&device};
};
