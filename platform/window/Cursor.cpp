/*
 * Counts show and hide calls and passes the resulting visibility to SDL.
 */
#include "platform/window/Cursor.h"

#include <SDL.h>

namespace Platform {
namespace {

int g_displayCount = 0;

}  // namespace

int ShowSystemCursor(bool show)
{
    g_displayCount += show ? 1 : -1;
    // Until SDL video is running, only the counter changes.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(IsCursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    return g_displayCount;
}

int GetCursorDisplayCount() { return g_displayCount; }

bool IsCursorVisible() { return g_displayCount >= 0; }

}  // namespace Platform
