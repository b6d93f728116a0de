#pragma once

#include "engine/input/InputEvent.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One line of a mapping file, as the input manager turns it into a binding.
struct ParsedBinding {
    std::uint32_t action = 0;  // name hash of the action
    std::uint32_t mask = 0;  // event class | accepted state bits
    std::uint16_t pointerCode = 0;  // pointer bindings
    std::uint32_t buttonCode = 0;  // button bindings
};

// Reads mapping text: "Action: Key, Key; state, state" per line. Of several
// keys only the last counts. A line yields a binding only when it has both
// the colon and the semicolon and its action, key and states are all known.
std::vector<ParsedBinding> ParseMappingText(const char* text, std::size_t length);

// Whether an event reaches a binding of that mask and codes.
bool EventMatchesBinding(std::uint32_t mask, std::uint16_t pointerCode, std::uint32_t buttonCode,
                         const InputEvent& event);
