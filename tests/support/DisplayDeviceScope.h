#pragma once

#include "engine/render/DisplayManager.h"
#include "platform/gfx/GraphicsDevice.h"

// Makes device the display manager's for one scope, with a screen of width x
// height when given, and puts back the device and screen rectangle it found.
class DisplayDeviceScope {
public:
    explicit DisplayDeviceScope(Platform::GraphicsDevice* device)
        : m_oldDevice(Display().GetDevice()), m_oldRect(Display().GetScreenRect())
    {
        Display().SetDevice(device);
    }
    DisplayDeviceScope(Platform::GraphicsDevice* device, int width, int height) : DisplayDeviceScope(device)
    {
        Display().SetScreenRect(0, height, 0, width);
    }
    ~DisplayDeviceScope()
    {
        Display().SetDevice(m_oldDevice);
        Display().SetScreenRect(m_oldRect.top, m_oldRect.bottom, m_oldRect.left, m_oldRect.right);
    }
    DisplayDeviceScope(const DisplayDeviceScope&) = delete;
    DisplayDeviceScope& operator=(const DisplayDeviceScope&) = delete;

private:
    static Brimsel::DisplayManagerPC& Display() { return Brimsel::DisplayManagerPC::Instance(); }

    Platform::GraphicsDevice* m_oldDevice;
    Brimsel::ScreenRect m_oldRect;
};
