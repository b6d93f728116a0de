#pragma once

// Platform-internal: the SDL side of the app window, for the graphics device
// and message boxes. Engine and game code never include this header.

#include "platform/window/Window.h"

struct SDL_Window;

namespace Platform {

// The SDL window behind a window from CreateAppWindow; null for a null window.
SDL_Window* GetSdlWindow(const Window& window);
// The most recently created SDL window still open, or null.
SDL_Window* CurrentSdlWindow();

}  // namespace Platform
