#pragma once

#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "platform/gfx/NullGraphicsDevice.h"

#include <gtest/gtest.h>

// A null device installed in the display manager for one test, with fresh
// matrix stacks.
class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MatrixManager::Reset();
        Brimsel::DisplayManagerPC::Instance().SetDevice(&m_device);
    }
    void TearDown() override
    {
        ReleaseImmediateDrawingResources();
        Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, 480, 0, 640);
    }

    Platform::NullGraphicsDevice m_device{Platform::PresentParameters{}};
};
