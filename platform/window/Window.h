#pragma once

#include "platform/window/DisplayModes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

struct WindowSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct WindowPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Sizes of the frame around the client area (title bar included in top).
struct WindowBorders {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct WindowDesc {
    std::string title;
    std::int32_t clientWidth = 640;
    std::int32_t clientHeight = 480;
    bool fullScreen = false;
    DisplayModeInfo fullScreenMode{};  // used when fullScreen; a zero size means the desktop mode
    bool visible = true;  // tests make hidden windows
};

// The game's one window: a resizable frame without a maximise box, or a
// borderless full-screen window at a chosen mode. Positions are desktop pixels
// of the window's outer top-left corner; sizes are client pixels.
class Window {
public:
    virtual ~Window() = default;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;

    virtual WindowSize GetClientSize() const = 0;
    virtual void SetClientSize(std::int32_t width, std::int32_t height) = 0;
    virtual WindowPosition GetPosition() const = 0;
    virtual void SetPosition(std::int32_t x, std::int32_t y) = 0;
    virtual WindowBorders GetBorders() const = 0;

    // Full screen at the mode (zero size: the desktop mode), or back to a
    // framed window. False when the system refuses.
    virtual bool SetFullScreen(bool fullScreen, const DisplayModeInfo& mode) = 0;
    virtual bool IsFullScreen() const = 0;

    virtual void Show() = 0;
    virtual void Raise() = 0;

    // Places the window's outer frame at the centre of the primary display,
    // for its present client size or for one just asked for.
    void CentreOnDisplay();
    void CentreOnDisplay(std::int32_t clientWidth, std::int32_t clientHeight);
};

// A real SDL window with the GL video backend, a window that only records
// what is asked of it with the null backend. Null when SDL cannot make one.
// A graphics device made on the window must be destroyed before it.
std::unique_ptr<Window> CreateAppWindow(const WindowDesc& desc);

// What the null backend's window records, for tests.
class NullWindow final : public Window {
public:
    explicit NullWindow(const WindowDesc& desc);

    void SetTitle(const std::string& title) override { m_title = title; }
    std::string GetTitle() const override { return m_title; }
    WindowSize GetClientSize() const override { return m_size; }
    void SetClientSize(std::int32_t width, std::int32_t height) override { m_size = {width, height}; }
    WindowPosition GetPosition() const override { return m_position; }
    void SetPosition(std::int32_t x, std::int32_t y) override { m_position = {x, y}; }
    WindowBorders GetBorders() const override { return {}; }
    bool SetFullScreen(bool fullScreen, const DisplayModeInfo& mode) override;
    bool IsFullScreen() const override { return m_fullScreen; }
    void Show() override { m_visible = true; }
    void Raise() override {}

    bool IsVisible() const { return m_visible; }

private:
    std::string m_title;
    WindowSize m_size;
    WindowPosition m_position;
    bool m_fullScreen = false;
    bool m_visible = false;
};

}  // namespace Platform
