#pragma once

#include "engine/core/Delegate.h"
#include "engine/input/InputEvent.h"

#include <cstdint>

// One line of a mapping file: which events reach which action's handler.
struct InputBinding {
    std::uint32_t action = 0;
    std::uint32_t set = 0;
    std::uint32_t mask = 0;
    std::uint16_t pointerCode = 0;
    std::uint32_t buttonCode = 0;
    Brimsel::Delegate1<bool, InputEvent*> handler;
};
