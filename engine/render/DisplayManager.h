#pragma once

#include <cstdint>

namespace Platform {
class GraphicsDevice;
}

namespace Brimsel {

struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 640;
    std::int32_t bottom = 480;
};

// The owner of the window and the graphics device. The frame operations are
// called once per frame by the main routine; drawing code reads the device
// from here and does nothing while no device is ready.
class DisplayManager {
public:
    virtual ~DisplayManager() = default;

    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual void Present() {}

    virtual void SetScreenRect(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right)
    {
        m_screenRect = ScreenRect{left, top, right, bottom};
    }
    virtual ScreenRect GetScreenRect() const { return m_screenRect; }
    virtual float GetAspectRatio() const
    {
        return static_cast<float>(GetWidth()) / static_cast<float>(GetHeight());
    }
    virtual float GetInverseAspectRatio() const
    {
        return static_cast<float>(GetHeight()) / static_cast<float>(GetWidth());
    }
    virtual std::int32_t GetWidth() const { return m_screenRect.right - m_screenRect.left; }
    virtual std::int32_t GetHeight() const { return m_screenRect.bottom - m_screenRect.top; }
    // False whenever there is no device, so callers never touch a null one.
    virtual bool IsDeviceReady() const { return m_device != nullptr; }

    // The device drawing code uses; null until one was created.
    Platform::GraphicsDevice* GetDevice() const { return m_device; }
    // Installs a device made elsewhere (tests, or the platform variant).
    void SetDevice(Platform::GraphicsDevice* device) { m_device = device; }

private:
    ScreenRect m_screenRect;
    Platform::GraphicsDevice* m_device = nullptr;
};

class DisplayManagerPC : public DisplayManager {
public:
    static DisplayManagerPC& Instance();
};

}  // namespace Brimsel
