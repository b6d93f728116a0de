#include "platform/window/SdlVideo.h"

#include <SDL.h>

namespace Platform {

bool AcquireSdlVideo()
{
    // Our own handler turns Ctrl-C into the quit message (see Interrupt.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the window is only a request, which the game may refuse.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void ReleaseSdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace Platform
