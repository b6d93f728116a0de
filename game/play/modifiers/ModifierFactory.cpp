/*
 * Turns an element name into a new modifier by searching a fixed table of names and maker
 * functions. The match is exact, letter case included, and the caller owns the result. A new kind
 * becomes loadable by adding its row to the table.
 */
#include "game/play/modifiers/ModifierFactory.h"

#include "game/play/modifiers/ComboModifier.h"
#include "game/play/modifiers/ExplodyFruitModifier.h"
#include "game/play/modifiers/ScoreModifier.h"
#include "game/play/modifiers/SlashModifier.h"
#include "game/play/modifiers/SpawnModifier.h"
#include "game/play/modifiers/TimeModifier.h"
#include "game/play/modifiers/TimeSinkModifier.h"
#include "game/play/modifiers/WaveModifier.h"

#include <cstring>

namespace {

// Gives the different classes one function signature, so their makers fit in the same table as
// plain pointers.
template <class T>
std::unique_ptr<GameModifier> Make()
{
    return std::make_unique<T>();
}

struct ModifierElement {
    const char* name;
    std::unique_ptr<GameModifier> (*make)();
};

constexpr ModifierElement kElements[] = {
    {"time_mod", &Make<TimeModifier>},
    {"slash_mod", &Make<SlashModifier>},
    {"score_mod", &Make<ScoreModifier>},
    {"wave_mod", &Make<WaveModifier>},
    {"time_sink_mod", &Make<TimeSinkModifier>},
    {"spawn_mod", &Make<SpawnModifier>},
    {"explody_mod", &Make<ExplodyFruitModifier>},
    {"combo_mod", &Make<ComboModifier>},
};

}  // namespace

std::unique_ptr<GameModifier> CreateModifier(const char* elementName)
{
    // strcmp must not be given a null pointer, so a missing name is answered first.
    if (elementName == nullptr)
        return nullptr;
    for (const ModifierElement& element : kElements) {
        if (std::strcmp(element.name, elementName) == 0)
            return element.make();
    }
    return nullptr;
}
