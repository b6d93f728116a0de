#pragma once

// Platform-internal: lets other platform areas (input) see every raw SDL event
// the pump takes from SDL, before the pump translates the window events.
// Engine and game code never include this header.

union SDL_Event;

namespace Platform {

using SdlEventListener = void (*)(const SDL_Event& event, void* context);

// A listener is called once per raw event, in registration order. Adding the
// same (listener, context) pair twice registers it once.
void AddSdlEventListener(SdlEventListener listener, void* context);
void RemoveSdlEventListener(SdlEventListener listener, void* context);
void NotifySdlEventListeners(const SDL_Event& event);

}  // namespace Platform
