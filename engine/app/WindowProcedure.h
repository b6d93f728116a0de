#pragma once

namespace Platform {
struct Event;
}

namespace Brimsel {

class DisplayManagerPC;

// Sends display's window events to the display itself, the game, the input
// devices and the sound manager; called before CreateWindowAndDevice.
void RouteWindowEvents(DisplayManagerPC& display);

// What the router does with one event of display's window.
void HandleWindowEvent(DisplayManagerPC& display, const Platform::Event& event);

}  // namespace Brimsel
