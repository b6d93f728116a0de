#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/DelegateList.h"

#include <cstdint>

class Fruit;
namespace Brimsel {
class Entity;
}

// Points enter the game only through AddScore, which runs them through the
// installable score filter and grants extra lives.

using ScoreFilter = Brimsel::Delegate1<int, int>;
using FruitHitListener = Brimsel::Delegate3<void, Fruit*, int, Brimsel::Entity*>;

// group is the scoring group of what scored (0 throughout); the last
// argument has no effect.
void AddScore(int points, int group, bool countStats, bool unused);
// An empty filter puts the default back.
void SetScoreFilter(ScoreFilter filter);
ScoreFilter MakeDefaultScoreFilter();
// Points as they are outside ARCADE; in ARCADE times the power-ups' factors.
int DefaultScoreFilter(int points);
// The filter in use (tests install an empty one to check it adds nothing).
ScoreFilter& GetScoreFilter();

// The same-fruit streak: the kind being cut in a row and how often.
struct FruitStreak {
    std::int32_t fruit = -1;
    std::int32_t length = 0;
};
FruitStreak& GetFruitStreak();

// Invoked with (fruit, points, by) for every scoring hit.
Brimsel::DelegateList<FruitHitListener>& GetFruitHitListeners();

// Statistics written straight into the live save record's maps, without an
// achievement check: the entry is raised, or made with the name. The new
// value; 0 without a save record.
int RaisePrimaryStat(const char* name, std::uint32_t hash, int delta);
int RaiseSecondaryStat(const char* name, std::uint32_t hash, int delta);
