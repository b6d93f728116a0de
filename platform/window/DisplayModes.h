#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// One full-screen mode of the primary display. Equal when all four fields are.
struct DisplayModeInfo {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint16_t refreshRate = 0;  // Hz

    friend bool operator==(const DisplayModeInfo&, const DisplayModeInfo&) = default;
};

// The monitor rectangle of the primary display, in desktop pixels.
struct DisplayBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Virtual displays (offscreen, Xvfb) report an unknown refresh rate as 0 and
// depth 24; we record them as 60 Hz and 32 bits, so that the list is never
// filtered empty and a stored mode compares equal to the listed one.
DisplayModeInfo NormaliseDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                                     std::uint32_t refreshRate);

// Every mode the primary display offers, normalised, in the system's order,
// duplicates included (filtering is the caller's business). Modes with no size
// are left out; when nothing remains the desktop mode stands in.
std::vector<DisplayModeInfo> ListDisplayModes();
// The mode the desktop runs in now.
DisplayModeInfo GetDesktopDisplayMode();
DisplayBounds GetDisplayBounds();

// Under the null video backend (and for tests) these answers are set here;
// the defaults are one 1024 x 768, 32-bit, 60 Hz display.
void SetNullDisplay(std::vector<DisplayModeInfo> modes, DisplayModeInfo desktop, DisplayBounds bounds);
void ResetNullDisplay();

}  // namespace Platform
