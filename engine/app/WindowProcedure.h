#pragma once

namespace Platform {
struct Event;
}

namespace Brimsel {

class DisplayManagerPC;

// The display manager's handler of window messages, registered with the
// platform by CreateWindowAndDevice; `context` is the DisplayManagerPC.
void HandleDisplayWindowEvent(const Platform::Event& event, void* context);

// The same, for one display manager.
void HandleWindowEvent(DisplayManagerPC& display, const Platform::Event& event);

}  // namespace Brimsel
