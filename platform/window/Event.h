#pragma once

#include <cstdint>

namespace Platform {

enum class EventType : std::uint8_t {
    Quit,  // the program is to end (SIGINT, or posted after the window closed)
    CloseRequested,  // the user asked to close the window
    WindowResized,  // a = new client width, b = new client height, in pixels
    WindowActivated,  // the window gained the keyboard focus
    WindowDeactivated,  // the window lost the keyboard focus (also when minimised)
    WindowExposed,  // part of the window needs drawing again
    TouchContact,  // a = contact id, b = TouchPhase, x and y in client pixels
};

// How a touch contact changed.
enum TouchPhase : std::int32_t { kTouchDown = 0, kTouchUp = 1, kTouchMove = 2 };

// One message of the event queue. The fields beyond the type carry the
// event's values; their meaning depends on the type.
struct Event {
    EventType type = EventType::Quit;
    std::int32_t a = 0;
    std::int32_t b = 0;
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace Platform
