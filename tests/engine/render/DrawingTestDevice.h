#pragma once

#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/support/DisplayDeviceScope.h"

#include <gtest/gtest.h>

// A null device installed in the display manager for one test, with fresh
// matrix stacks.
class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { MatrixManager::Reset(); }
    void TearDown() override { ReleaseImmediateDrawingResources(); }

    Platform::NullGraphicsDevice m_device{Platform::PresentParameters{}};
    DisplayDeviceScope m_display{&m_device};
};
