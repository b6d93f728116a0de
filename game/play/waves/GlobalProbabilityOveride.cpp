/*
 * Reads a named record of weighted fruit from XML and, when a forced fruit is dropped before its
 * throw, writes a wait of 5 to the save statistic of that name.
 */
#include "game/play/waves/GlobalProbabilityOveride.h"

#include "engine/core/NameHash.h"
#include "engine/core/ScalarMath.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

void GlobalProbabilityOveride::Parse(const TiXmlElement& element, GlobalProbabilityOveride& record)
{
    const char* name = AttributeText(element, "name");
    record.name = name != nullptr ? name : "";
    record.nameHash = HashNameLower(record.name.c_str());
    record.modeMask = ParseGameModeMask(AttributeText(element, "mode"));
    ReadIntAttribute(element, "minWait", record.minWait);
    ReadIntAttribute(element, "maxWait", record.maxWait);

    // Entries and total are not reset, so the caller should pass a fresh record.
    for (const TiXmlElement* fruit = element.FirstChildElement("fruit"); fruit != nullptr;
         fruit = fruit->NextSiblingElement("fruit")) {
        FruitChance entry;
        const char* type = AttributeText(*fruit, "type");
        entry.type = type != nullptr ? type : "";
        ReadIntAttribute(*fruit, "chance", entry.chance);
        // Held to 32 bits so that hostile chances cannot overflow the sum.
        const std::int64_t sum = static_cast<std::int64_t>(record.total) + entry.chance;
        record.total = SaturateToInt32(sum);
        // Chances of 100 and 50 give cumulative values of 100 and 150, so each entry's share is
        // the span above the previous one.
        entry.cumulative = record.total;
        record.entries.push_back(std::move(entry));
    }
}

void GlobalProbabilityOveride::OnForcedFruitDropped(float throwDelayLeft) const
{
    // Does nothing once the delay has run out or while no save data exists.
    if (throwDelayLeft > 0.0f && g_globals.saveData != nullptr)
        g_globals.saveData->SetStat(name.c_str(), 5);
}
