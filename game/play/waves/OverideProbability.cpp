/*
 * Fills a record from one XML element: plain numeric attributes, a capped list of type names and
 * the percentages of its PowerAllowance children.
 */
#include "game/play/waves/OverideProbability.h"

#include "game/shared/GameDataParsing.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

void OverideProbability::Parse(OverideProbability& record, const TiXmlElement& element)
{
    ReadIntAttribute(element, "percentageChance", record.percentageChance);
    ReadIntAttribute(element, "waveCount", record.waveCount);

    std::vector<std::string> names;
    SplitCommaList(AttributeText(element, "types"), names);
    // Names past kMaxTypes are dropped from the end, and typeCount is taken afterwards so it
    // matches what was kept.
    if (names.size() > kMaxTypes)
        names.resize(kMaxTypes);
    record.types = std::move(names);
    record.typeCount = static_cast<std::int32_t>(record.types.size());

    ReadIntAttribute(element, "perWave", record.perWave);
    ReadFloatAttribute(element, "disableWhenPowered", record.disableWhenPowered);
    ReadIntAttribute(element, "numWaves", record.numWaves);

    for (const TiXmlElement* allowance = element.FirstChildElement("PowerAllowance"); allowance != nullptr;
         allowance = allowance->NextSiblingElement("PowerAllowance")) {
        // Declared inside the loop so one row's value cannot carry into the next. Allowances are
        // appended, whereas types are replaced.
        std::int32_t percentage = 0;
        ReadIntAttribute(*allowance, "allowPercentage", percentage);
        record.allowances.push_back(percentage);
    }
}
