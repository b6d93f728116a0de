#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

// The awards a combo earns by its make-up, ranked by number; -1 is none.
enum ComboAward : int {
    kComboNone = -1,
    kCombo3Fruit = 0,
    kCombo4Fruit = 1,
    kCombo5Fruit = 2,
    kCombo6Fruit = 3,
    kComboAllDifferent = 4,
    kCombo7FruitPlus = 5,
    kComboAllApples = 6,
    kComboAllPassionfruits = 18,
    kComboAlphabetical = 19,
    kComboFullHouse = 20,
    kCombo2Pair = 21,
    kCombo3OfAKind = 22,
    kCombo4OfAKind = 23,
    kComboPattern = 24,
    kComboAwardCount = 25,
};

// The award of a combo of count fruit kinds, in the order they were cut
// (at most 11 are judged). mostFrequent, when given, receives the kind that
// first reached the highest count.
int ClassifyCombo(const int* kinds, int count, int* mostFrequent);
// A star texture that praises the award (one drawn at random among its
// row); empty for anything but 0 to 24, without a draw.
Brimsel::SmartPtr<Brimsel::Texture> LoadComboAwardTexture(int award);
// "3_FRUIT" ... "PATTERN"; null outside 0 to 24.
const char* GetComboAwardName(int award);
// The star texture names of an award and how many there are (0 outside).
int GetComboAwardTextureNames(int award, const char* const** names);
