#pragma once

#include "engine/core/Colour.h"
#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/DisplayMode.h"
#include "platform/gfx/GraphicsDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class Window;
struct Event;
}  // namespace Platform

namespace Brimsel {

class BrimselGame;
class DisplayManagerPC;

// Where the display passes on what happens to its window: the window's
// events, and the size changes the input devices must learn of. The
// application installs one (RouteWindowEvents), so the display itself knows
// nothing of input, sound or the game.
class DisplayWindowRouter {
public:
    virtual ~DisplayWindowRouter() = default;
    // Every event of the window while the display handles them.
    virtual void OnWindowEvent(DisplayManagerPC& display, const Platform::Event& event) = 0;
    // A new screen rectangle or full-screen flag has set the device up again.
    virtual void OnScreenChanged() = 0;
    // The window's client area took a new size.
    virtual void OnClientResized() = 0;
};

struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 640;
    std::int32_t bottom = 480;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The owner of the window and the graphics device. The frame operations are
// called once per frame by the main routine; drawing code reads the device
// from here and does nothing while no device is ready.
class DisplayManager {
public:
    DisplayManager() = default;
    virtual ~DisplayManager() = default;
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    // Only drops the reference handed in.
    virtual void DiscardResource(SmartPtr<ReferenceCounter> resource);
    virtual void Initialise(void* instance, const char* title, bool fullScreen);
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual void Present() {}
    virtual void SetDepthTest(bool enable);
    virtual void SetDepthWrite(bool enable);
    virtual void Shutdown() {}
    virtual void SetScreenRectAndFullscreen(std::int32_t top, std::int32_t bottom, std::int32_t left,
                                            std::int32_t right, bool fullScreen);
    // Note the argument order: top, bottom, left, right.
    virtual void SetScreenRect(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right)
    {
        m_screenRect = ScreenRect{left, top, right, bottom};
    }
    virtual ScreenRect GetScreenRect() const { return m_screenRect; }
    virtual float GetAspectRatio() const { return static_cast<float>(GetWidth()) / static_cast<float>(GetHeight()); }
    virtual float GetInverseAspectRatio() const
    {
        return static_cast<float>(GetHeight()) / static_cast<float>(GetWidth());
    }
    virtual std::int32_t GetWidth() const { return m_screenRect.right - m_screenRect.left; }
    virtual std::int32_t GetHeight() const { return m_screenRect.bottom - m_screenRect.top; }
    virtual Vector3 GetOrigin() const { return Vector3{}; }
    virtual void ShowCursor(bool show);
    virtual void SetAmbientColour(Colour colour) { m_ambientColour = colour; }
    virtual Colour GetAmbientColour() const { return m_ambientColour; }
    virtual bool IsHighDefinition() const { return false; }
    // False whenever there is no device, so callers never touch a null one.
    virtual bool IsDeviceReady() const { return m_device != nullptr; }
    // Sampler values in the device's numbering (filter 1 point, 2 linear;
    // address 1 wrap, 3 clamp); the base answers 0.
    virtual std::uint32_t GetMagFilter() const { return 0; }
    virtual std::uint32_t GetMinFilter() const { return 0; }
    virtual std::uint32_t GetAddressU() const { return 0; }
    virtual std::uint32_t GetAddressV() const { return 0; }
    virtual const std::vector<DisplayMode>& EnumerateDisplayModes();
    virtual DisplayMode GetCurrentDisplayMode() const { return GetDefaultDisplayMode(); }
    virtual bool IsDisplayModeSupported(const DisplayMode& mode);
    virtual DisplayMode GetDefaultDisplayMode() const { return DisplayMode{1024, 768, 16, 60}; }
    virtual void SetAspectRatio(std::uint32_t a, std::uint32_t b);
    virtual float GetTargetAspectRatio() const { return 4.0f / 3.0f; }
    virtual void OnWindowResized(std::int32_t width, std::int32_t height);

    Colour GetClearColour() const { return m_clearColour; }
    void SetClearColour(Colour colour) { m_clearColour = colour; }
    Colour GetSecondaryColour() const { return m_secondaryColour; }
    const Vector3& GetLightDirection() const { return m_lightDirection; }
    // Only between frames: during a frame the light of the frame stays.
    void SetLightDirection(const Vector3& direction)
    {
        if (!m_inFrame)
            m_lightDirection = direction;
    }
    bool IsInFrame() const { return m_inFrame; }
    // Put before texture names; empty on this platform.
    const char* GetTextureNamePrefix() const { return m_textureNamePrefix; }

    // The device drawing code uses; null until one was created.
    Platform::GraphicsDevice* GetDevice() const { return m_device; }
    // Installs a device made elsewhere (tests, or the platform variant); the
    // device resources made without one are made on a new one that is ready.
    void SetDevice(Platform::GraphicsDevice* device);

protected:
    void StoreScreenRect(const ScreenRect& rect) { m_screenRect = rect; }

    bool m_inFrame = false;
    bool m_inPresent = false;

private:
    Colour m_clearColour{0xFF000000u};
    Colour m_secondaryColour{0xFFFFFFFFu};
    ScreenRect m_screenRect;
    Vector3 m_lightDirection{0.0f, -10.0f, -5.0f};
    Colour m_ambientColour{0xFF000000u};
    char m_textureNamePrefix[16] = {};
    Platform::GraphicsDevice* m_device = nullptr;
};

// The display of this platform: one window from the platform layer and the
// graphics device on it, surviving lost devices.
class DisplayManagerPC : public DisplayManager {
public:
    static DisplayManagerPC& Instance();

    // The program uses Instance(); tests make their own.
    DisplayManagerPC();
    ~DisplayManagerPC() override;

    void Initialise(void* instance, const char* title, bool fullScreen) override;
    void BeginFrame() override;
    void EndFrame() override;
    void Present() override;
    void SetDepthTest(bool enable) override;
    void SetDepthWrite(bool enable) override;
    void SetScreenRectAndFullscreen(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right,
                                    bool fullScreen) override;
    void SetScreenRect(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right) override;
    void ShowCursor(bool show) override;
    void SetAmbientColour(Colour colour) override;
    bool IsDeviceReady() const override;
    std::uint32_t GetMagFilter() const override;
    std::uint32_t GetMinFilter() const override;
    std::uint32_t GetAddressU() const override;
    std::uint32_t GetAddressV() const override;
    const std::vector<DisplayMode>& EnumerateDisplayModes() override;
    DisplayMode GetCurrentDisplayMode() const override;
    bool IsDisplayModeSupported(const DisplayMode& mode) override;
    DisplayMode GetDefaultDisplayMode() const override { return GetCurrentDisplayMode(); }
    void SetAspectRatio(std::uint32_t a, std::uint32_t b) override;
    float GetTargetAspectRatio() const override { return m_targetAspectRatio; }
    void OnWindowResized(std::int32_t width, std::int32_t height) override;

    // Makes the window (client size from the screen rectangle) and the device
    // on it, and starts handling the window's events. Without a window there
    // is no device; without a device the game runs on with no picture.
    void CreateWindowAndDevice(void* instance, const char* title, bool fullScreen, int iconName);
    // Once ready again, the device resources made meanwhile are made.
    void SetDeviceReady(bool ready);
    // Sets the device up again for the current window, full-screen flag and
    // screen rectangle, with the window's top-left corner at (x, y); (0, 0)
    // centres it on the display.
    bool RebuildDevice(float x, float y);

    // Receives the window's events from CreateWindowAndDevice on; null drops them.
    void SetWindowRouter(DisplayWindowRouter* router) { m_windowRouter = router; }
    DisplayWindowRouter* GetWindowRouter() const { return m_windowRouter; }

    // The game whose Suspend the window calls when it loses the focus.
    void SetGame(BrimselGame* game) { m_game = game; }
    BrimselGame* GetGame() const { return m_game; }

    Platform::Window* GetWindow() const { return m_window.get(); }
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsWindowAndDeviceCreated() const { return m_windowAndDeviceCreated; }
    // The present parameters of the last device set-up, used again by resets.
    const Platform::PresentParameters& GetPresentParameters() const { return m_presentParameters; }

    // A client size the program gave the window itself, which the aspect
    // rule leaves alone when the window reports it back.
    void NoteRequestedClientSize(std::int32_t width, std::int32_t height);
    bool TakeRequestedClientSize(std::int32_t width, std::int32_t height);

private:
    bool SetupDevice(float x, float y);
    void PlaceWindowForDevice(std::uint32_t width, std::uint32_t height, float x, float y);
    void DestroyWindowAndDevice();

    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Platform::GraphicsDevice> m_ownedDevice;
    bool m_fullScreen = false;
    bool m_deviceLost = false;
    bool m_windowAndDeviceCreated = false;
    bool m_handlingEvents = false;
    Platform::PresentParameters m_presentParameters;
    float m_targetAspectRatio = 4.0f / 3.0f;
    std::vector<DisplayMode> m_displayModes;
    BrimselGame* m_game = nullptr;
    DisplayWindowRouter* m_windowRouter = nullptr;
    bool m_hasRequestedSize = false;
    std::int32_t m_requestedWidth = 0;
    std::int32_t m_requestedHeight = 0;
};

}  // namespace Brimsel
