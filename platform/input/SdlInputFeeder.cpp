/*
 * Listens to SDL events and passes them to an input context: keys and mouse go to its feed, the
 * window size to the context itself. Starting reads the present size and touch support once, then
 * registers the listener, which follows later size changes. Stopping needs the same context,
 * because the listener is removed by the function and pointer it was added with.
 */
#include "platform/input/SdlInputFeeder.h"

#include "platform/input/InputContext.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/SdlEventListeners.h"
#include "platform/window/WindowInternal.h"

#include <SDL.h>

namespace Platform {
namespace {

// The button numbering the devices use: left, right, middle, then the extras.
int ButtonIndexOf(std::uint8_t sdlButton)
{
    // SDL numbers the middle button 2 and the right one 3, so a plain subtraction would swap them.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

void OnSdlEvent(const SDL_Event& event, void* contextPointer)
{
    InputContext& context = *static_cast<InputContext*>(contextPointer);
    InputFeed& feed = context.Feed();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat == 0)
            feed.KeyChanged(ScanCodeFromSdlScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        feed.CursorAt(event.motion.x, event.motion.y);
        feed.MouseMoved(event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID)
            break;
        // The position goes first, so that a press with no motion before it is still seen at the
        // right place.
        feed.CursorAt(event.button.x, event.button.y);
        feed.MouseButtonChanged(ButtonIndexOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        // Each wheel step counts as 120 units: y = -2 gives -240.
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
            feed.WheelMoved(event.wheel.y * 120);
        break;
    case SDL_WINDOWEVENT:
        // After focus is lost the key releases may go to another window, so without ReleaseAll
        // keys could stay held.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            context.SetClientSize(event.window.data1, event.window.data2);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            feed.ReleaseAll();
        break;
    default: break;
    }
}

}  // namespace

void StartSdlInputFeed(InputContext& context)
{
    // Without SDL video no listener is added, and the client size and touch flag keep their
    // values.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (SDL_Window* window = CurrentSdlWindow()) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        context.SetClientSize(width, height);
    }
    context.SetTouchAvailable(SDL_GetNumTouchDevices() > 0);
    AddSdlEventListener(&OnSdlEvent, &context);
}

void StopSdlInputFeed(InputContext& context) { RemoveSdlEventListener(&OnSdlEvent, &context); }

}  // namespace Platform
