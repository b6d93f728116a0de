#pragma once

#include <cstdint>

namespace Platform {

// The PC set-1 scan code of an SDL scancode (SDL_Scancode as an int); 0 for
// keys the table does not carry.
std::uint8_t ScanCodeFromSdlScancode(int sdlScancode);

}  // namespace Platform
