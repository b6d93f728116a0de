/*
 * Reports the modes, desktop mode and bounds of display 0. The null display answers when the null
 * backend is selected, when SDL video is not held, or when the desktop or bounds query fails.
 * Modes from SDL are normalised first, while those of the null display are returned just as they
 * were set.
 */
#include "platform/window/DisplayModes.h"

#include "platform/system/Environment.h"
#include "platform/window/SdlVideo.h"

#include <SDL.h>

#include <algorithm>

namespace Platform {
namespace {

struct NullDisplay {
    std::vector<DisplayModeInfo> modes{{1024, 768, 32, 60}};
    DisplayModeInfo desktop{1024, 768, 32, 60};
    DisplayBounds bounds{0, 0, 1024, 768};
};

NullDisplay& TheNullDisplay()
{
    // Shared by all queries and created on first use; SetNullDisplay and ResetNullDisplay assign
    // to it in place.
    static NullDisplay display;
    return display;
}

bool WantSdl() { return SelectedVideoBackend() == VideoBackend::GL; }

std::uint16_t Cut16(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFFu); }

DisplayModeInfo FromSdl(const SDL_DisplayMode& mode)
{
    // Negative values are raised to 0 before the cast, since -1 would become 4294967295 and be cut
    // to 65535.
    return NormaliseDisplayMode(static_cast<std::uint32_t>(std::max(mode.w, 0)),
                                static_cast<std::uint32_t>(std::max(mode.h, 0)), SDL_BITSPERPIXEL(mode.format),
                                static_cast<std::uint32_t>(std::max(mode.refresh_rate, 0)));
}

}  // namespace

DisplayModeInfo NormaliseDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                                     std::uint32_t refreshRate)
{
    DisplayModeInfo mode;
    mode.width = Cut16(width);
    mode.height = Cut16(height);
    // SDL reports 24 bits for formats that keep 24 colour bits in a 32-bit pixel, so both depths
    // become 32. A refresh rate of 0 means unspecified in SDL and becomes 60.
    mode.bitsPerPixel = Cut16(bitsPerPixel == 24 ? 32 : bitsPerPixel);
    mode.refreshRate = Cut16(refreshRate == 0 ? 60 : refreshRate);
    return mode;
}

std::vector<DisplayModeInfo> ListDisplayModes()
{
    const ScopedSdlVideo video;
    if (!WantSdl() || !video.Held())
        return TheNullDisplay().modes;
    std::vector<DisplayModeInfo> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
            modes.push_back(FromSdl(mode));
    }
    // The list is never returned empty on the SDL path: the desktop mode stands in when no usable
    // mode was found.
    if (modes.empty())
        modes.push_back(GetDesktopDisplayMode());
    return modes;
}

DisplayModeInfo GetDesktopDisplayMode()
{
    const ScopedSdlVideo video;
    if (!WantSdl() || !video.Held())
        return TheNullDisplay().desktop;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return TheNullDisplay().desktop;
    return FromSdl(mode);
}

DisplayBounds GetDisplayBounds()
{
    const ScopedSdlVideo video;
    if (!WantSdl() || !video.Held())
        return TheNullDisplay().bounds;
    SDL_Rect rect{};
    if (SDL_GetDisplayBounds(0, &rect) != 0)
        return TheNullDisplay().bounds;
    // The last two values are edges, not sizes: a display 1920 wide at x = 1024 ends at 2944.
    return DisplayBounds{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

void SetNullDisplay(std::vector<DisplayModeInfo> modes, DisplayModeInfo desktop, DisplayBounds bounds)
{
    TheNullDisplay() = NullDisplay{std::move(modes), desktop, bounds};
}

void ResetNullDisplay() { TheNullDisplay() = NullDisplay{}; }

}  // namespace Platform
