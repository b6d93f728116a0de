#pragma once

#include <cstdint>

// Event classes live in the high 16 bits of an event's type, state bits in
// the low 16.
constexpr std::uint32_t kInputClassButton = 0x10000;
constexpr std::uint32_t kInputClassPointer = 0x20000;

enum InputState : std::uint32_t {
    kInputPressed = 1,
    kInputDown = 2,
    kInputReleased = 4,
    kInputUp = 8,
    kInputActive = 16,
    kInputMove = 32,
    kInputDead = 64,
};

// One input event, handed straight from a device's poll to every matching
// binding.
struct InputEvent {
    std::uint32_t type = 0;
    std::uint16_t pointerCode = 0;
    // The key code of a button event; the position value of a pointer event.
    union {
        std::uint32_t keyCode;
        float value;
    };
    float secondValue = 0.0f;
    std::uint32_t stamp = 0;

    InputEvent() : keyCode(0) {}
};
