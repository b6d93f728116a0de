/*
 * Makes the application window, a real SDL window or a NullWindow, according to the selected video
 * backend. An SdlWindow keeps its hold on SDL video until its destructor, and other platform code
 * can find it through CurrentSdlWindow. Callers place windows by the outer frame while SDL works
 * with the client area, so SdlWindow converts by the border sizes in both directions. Centring is
 * written once against the Window interface and serves both kinds.
 */
#include "platform/window/Window.h"

#include "platform/system/Environment.h"
#include "platform/window/SdlVideo.h"
#include "platform/window/WindowInternal.h"

#include <SDL.h>

#include <cstdint>

namespace Platform {
namespace {

// Set by the SdlWindow constructor and cleared by the destructor of the window it names; it does
// not own the window.
SDL_Window* g_currentWindow = nullptr;

class SdlWindow final : public Window {
public:
    // Takes over one hold on SDL video, given back after the window is gone.
    explicit SdlWindow(SDL_Window* window) : m_window(window) { g_currentWindow = window; }
    ~SdlWindow() override
    {
        // A newer window may have taken the place since; the pointer is then left alone.
        if (g_currentWindow == m_window)
            g_currentWindow = nullptr;
        // Releasing video first could shut the subsystem down under a window that still exists.
        SDL_DestroyWindow(m_window);
        ReleaseSdlVideo();
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(m_window, title.c_str()); }
    std::string GetTitle() const override { return SDL_GetWindowTitle(m_window); }

    WindowSize GetClientSize() const override
    {
        WindowSize size;
        SDL_GetWindowSize(m_window, &size.width, &size.height);
        return size;
    }
    void SetClientSize(std::int32_t width, std::int32_t height) override { SDL_SetWindowSize(m_window, width, height); }

    WindowPosition GetPosition() const override
    {
        WindowPosition position;
        SDL_GetWindowPosition(m_window, &position.x, &position.y);
        const WindowBorders borders = GetBorders();
        // If SDL reports the client corner at 108, 130 and the borders are 8 left and 30 top, the
        // result is 100, 100.
        return {position.x - borders.left, position.y - borders.top};
    }
    void SetPosition(std::int32_t x, std::int32_t y) override
    {
        // SDL places the client area; callers think in outer frames.
        const WindowBorders borders = GetBorders();
        SDL_SetWindowPosition(m_window, x + borders.left, y + borders.top);
    }
    WindowBorders GetBorders() const override
    {
        WindowBorders borders;
        // Not every video driver can tell its borders. Zeros then make outer and client positions
        // the same.
        if (SDL_GetWindowBordersSize(m_window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
            return {};
        return borders;
    }

    bool SetFullScreen(bool fullScreen, const DisplayModeInfo& mode) override
    {
        if (!fullScreen)
            return SDL_SetWindowFullscreen(m_window, 0) == 0;
        SDL_DisplayMode wanted{};
        SDL_DisplayMode closest{};
        // The mode is set before the switch because SDL_SetWindowFullscreen uses the one the
        // window has by then. Only size and refresh rate take part in the search, not
        // bitsPerPixel. When SDL finds no match, the window keeps its earlier mode setting.
        if (mode.width != 0 && mode.height != 0) {
            wanted.w = mode.width;
            wanted.h = mode.height;
            wanted.refresh_rate = mode.refreshRate;
            if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr)
                SDL_SetWindowDisplayMode(m_window, &closest);
        } else {
            SDL_SetWindowDisplayMode(m_window, nullptr);
        }
        return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
    }
    bool IsFullScreen() const override { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0; }

    void Show() override { SDL_ShowWindow(m_window); }
    void Raise() override { SDL_RaiseWindow(m_window); }

    SDL_Window* Native() const { return m_window; }

private:
    SDL_Window* m_window;
};

std::unique_ptr<Window> CreateSdlWindow(const WindowDesc& desc)
{
    if (!AcquireSdlVideo())
        return nullptr;
    // The device asks for these when it makes its context on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // These attributes are global to SDL and must be set before SDL_CreateWindow, which may choose
    // the window's pixel format by them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (desc.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          desc.clientWidth, desc.clientHeight, flags);
    if (window == nullptr) {
        // No SdlWindow exists yet to give the hold back, so it is released by hand.
        ReleaseSdlVideo();
        return nullptr;
    }
    auto result = std::make_unique<SdlWindow>(window);
    // The creation flag carries no mode, so the wanted one is applied here. The result is not
    // checked: a refused mode still returns a window.
    if (desc.fullScreen)
        result->SetFullScreen(true, desc.fullScreenMode);
    return result;
}

}  // namespace

void Window::CentreOnDisplay()
{
    const WindowSize client = GetClientSize();
    CentreOnDisplay(client.width, client.height);
}

void Window::CentreOnDisplay(std::int32_t clientWidth, std::int32_t clientHeight)
{
    // On a 1920 x 1080 display at 0, 0, an 800 x 600 client with borders of 8 left, 30 top, 8
    // right and 8 bottom measures 816 x 638 outside. Its corner is then 960 - 408 = 552 and 540 -
    // 319 = 221.
    const DisplayBounds display = GetDisplayBounds();
    const WindowBorders borders = GetBorders();
    const float outerWidth = static_cast<float>(clientWidth + borders.left + borders.right);
    const float outerHeight = static_cast<float>(clientHeight + borders.top + borders.bottom);
    const float x =
        static_cast<float>(display.left) + static_cast<float>(display.right - display.left) * 0.5f - outerWidth * 0.5f;
    const float y =
        static_cast<float>(display.top) + static_cast<float>(display.bottom - display.top) * 0.5f - outerHeight * 0.5f;
    // A corner no int32 can hold goes to the lowest, as the hardware conversion gives.
    const auto corner = [](float v) {
        // Floats just below -2147483648 are 256 apart, so the strict lower limit still lets the
        // smallest int32 through. NaN fails both comparisons and gives INT32_MIN too. The cast
        // drops the fraction towards zero: -10.5 becomes -10.
        return v > -2147483904.0f && v < 2147483648.0f ? static_cast<std::int32_t>(v) : INT32_MIN;
    };
    SetPosition(corner(x), corner(y));
}

NullWindow::NullWindow(const WindowDesc& desc)
    : m_title(desc.title),
      m_size{desc.clientWidth, desc.clientHeight},
      m_fullScreen(desc.fullScreen),
      m_visible(desc.visible)
{}

bool NullWindow::SetFullScreen(bool fullScreen, const DisplayModeInfo& mode)
{
    m_fullScreen = fullScreen;
    // A zero size leaves the recorded client size as it was. Going back to a framed window keeps
    // the full-screen size, since no earlier one is stored.
    if (fullScreen && mode.width != 0 && mode.height != 0)
        m_size = {mode.width, mode.height};
    return true;
}

std::unique_ptr<Window> CreateAppWindow(const WindowDesc& desc)
{
    if (SelectedVideoBackend() == VideoBackend::Null)
        return std::make_unique<NullWindow>(desc);
    return CreateSdlWindow(desc);
}

SDL_Window* GetSdlWindow(const Window& window)
{
    // A NullWindow fails the cast, which gives null rather than an exception because a pointer is
    // cast.
    const auto* sdl = dynamic_cast<const SdlWindow*>(&window);
    return sdl != nullptr ? sdl->Native() : nullptr;
}

SDL_Window* CurrentSdlWindow() { return g_currentWindow; }

}  // namespace Platform
