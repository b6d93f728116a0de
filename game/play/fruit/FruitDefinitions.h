#pragma once

#include "game/play/fruit/FruitInfo.h"

#include <cstdint>
#include <vector>

class TiXmlDocument;
class WeightedTable;

// The fruit table: every kind of fruit the game throws, by index, with the
// critical tuning read from the same file. Built once at set-up.

// Reads "xml/fruitlist.xml" and the fruit models; false (changing nothing)
// when the table is there already. A missing or damaged file leaves an empty
// table, reported on the log.
bool LoadFruitDefinitions();
// The table from a parsed document (replacing any before it), without models.
void ReadFruitDefinitions(const TiXmlDocument& document);
void LoadFruitModels();
void UnloadFruitResources();

int GetFruitCount();
// Null outside the table.
const FruitInfo* GetFruitInfo(int index);
const FruitModelSet* GetFruitModels(int index);
std::vector<FruitInfo>& GetFruitTable();
CriticalSettings& GetCriticalSettings();
Colour GetCriticalColour();
Brimsel::Texture* GetFruitShadowTexture();
const Brimsel::SmartPtr<Brimsel::Model>& GetSliceEffectMesh(int mesh);

// -1 for a null or empty name or a name the table lacks.
int FindFruitIndex(const char* name);
// A fruit index drawn by weight from the wave manager's generator; -1 for an
// empty table.
int PickRandomFruit(bool allowCoinFruit);
// The critical colour for index == fruit count; opaque black outside.
Colour* GetFruitColour(Colour* out, int index);
Colour* GetFruitFactColour(Colour* out, int index);
// A fact of the fruit (random fruit and the fruit's next fact for negative
// arguments); "" when no fruit has a usable fact.
const char* GetFruitFact(int* outFruit, int* outFact, int fruit, int fact);
bool IsAnyFruitPowerActive(const WeightedTable* powers);
