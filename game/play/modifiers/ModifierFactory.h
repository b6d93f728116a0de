#pragma once

#include "game/play/modifiers/GameModifier.h"

#include <memory>

// A modifier of the kind an element of the power file names, with its
// defaults; null for a name that is no modifier.
std::unique_ptr<GameModifier> CreateModifier(const char* elementName);
