/*
 * Reads the coin_chance rows of an XML element into a list, dropping earlier rows first.
 */
#include "game/play/waves/CoinChanceList.h"

#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

bool CoinChanceList::Parse(CoinChanceList& list, const TiXmlElement& element)
{
    list.entries.clear();
    for (const TiXmlElement* row = element.FirstChildElement("coin_chance"); row != nullptr;
         row = row->NextSiblingElement("coin_chance")) {
        CoinChance& entry = list.entries.emplace_back();
        ReadIntAttribute(*row, "min", entry.min);
        ReadIntAttribute(*row, "max", entry.max);
        ReadIntAttribute(*row, "chance", entry.chance);
    }
    // Taken after the loop so it matches entries; without rows it is 0 and Parse still returns
    // true.
    list.count = static_cast<std::int32_t>(list.entries.size());
    return true;
}
