// The window side of the display manager: screen rectangle and full-screen
// switching, window resizes, display modes and the cursor.

#include "engine/render/DisplayManager.h"
#include "platform/window/Cursor.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace Brimsel {
namespace {

DisplayMode FromPlatform(const Platform::DisplayModeInfo& mode)
{
    return DisplayMode{mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate};
}

constexpr std::uint16_t kLowestListedRefreshRate = 50;

}  // namespace

void DisplayManagerPC::SetScreenRect(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right)
{
    SetScreenRectAndFullscreen(top, bottom, left, right, m_fullScreen);
}

void DisplayManagerPC::SetScreenRectAndFullscreen(std::int32_t top, std::int32_t bottom, std::int32_t left,
                                                  std::int32_t right, bool fullScreen)
{
    const ScreenRect rect{left, top, right, bottom};
    if (rect == GetScreenRect() && fullScreen == m_fullScreen)
        return;
    StoreScreenRect(rect);
    m_fullScreen = fullScreen;
    // Before the window exists the values only wait for it.
    if (!m_window || !m_windowAndDeviceCreated)
        return;

    const std::int32_t width = right - left;
    const std::int32_t height = bottom - top;
    Platform::WindowPosition handedOn{0, 0};
    if (fullScreen) {
        m_window->SetPosition(0, 0);
    } else {
        handedOn = m_window->GetPosition();
        NoteRequestedClientSize(width, height);
        m_window->SetClientSize(width, height);
        // Centred on the size asked for, which a real window may not report yet.
        m_window->CentreOnDisplay(width, height);
    }
    // The device set-up puts the window back at its old corner (centring it
    // only when that corner was (0, 0)).
    RebuildDevice(static_cast<float>(handedOn.x), static_cast<float>(handedOn.y));
    if (m_windowRouter != nullptr)
        m_windowRouter->OnScreenChanged();
}

void DisplayManagerPC::OnWindowResized(std::int32_t width, std::int32_t height)
{
    if (m_fullScreen || (width == 0 && height == 0))
        return;
    ScreenRect rect = GetScreenRect();
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    StoreScreenRect(rect);
    if (m_windowRouter != nullptr)
        m_windowRouter->OnClientResized();
}

void DisplayManagerPC::NoteRequestedClientSize(std::int32_t width, std::int32_t height)
{
    m_hasRequestedSize = true;
    m_requestedWidth = width;
    m_requestedHeight = height;
}

bool DisplayManagerPC::TakeRequestedClientSize(std::int32_t width, std::int32_t height)
{
    if (!m_hasRequestedSize || width != m_requestedWidth || height != m_requestedHeight)
        return false;
    m_hasRequestedSize = false;
    return true;
}

const std::vector<DisplayMode>& DisplayManagerPC::EnumerateDisplayModes()
{
    // The list is never emptied: calling again adds only modes not yet seen.
    for (const Platform::DisplayModeInfo& info : Platform::ListDisplayModes()) {
        const DisplayMode mode = FromPlatform(info);
        if (mode.refreshRate < kLowestListedRefreshRate)
            continue;
        if (std::find(m_displayModes.begin(), m_displayModes.end(), mode) == m_displayModes.end())
            m_displayModes.push_back(mode);
    }
    return m_displayModes;
}

DisplayMode DisplayManagerPC::GetCurrentDisplayMode() const { return FromPlatform(Platform::GetDesktopDisplayMode()); }

bool DisplayManagerPC::IsDisplayModeSupported(const DisplayMode& mode)
{
    const std::vector<DisplayMode>& modes = EnumerateDisplayModes();
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

void DisplayManagerPC::ShowCursor(bool show)
{
    // The system counter: shown while 0 or more. A first answer of -1 stops
    // the stepping at once.
    int count = Platform::ShowSystemCursor(show);
    if (count != -1) {
        if (show) {
            while (count < 0)
                count = Platform::ShowSystemCursor(true);
        } else {
            while (count >= 0)
                count = Platform::ShowSystemCursor(false);
        }
    }
}

}  // namespace Brimsel
