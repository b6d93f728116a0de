/*
 * Fills an item from its element of the list. Plain attributes are copied, while titles and
 * descriptions pass through the string tables as keys. ItemManager calls Load once the kind is set
 * and adjusts m_cost afterwards; SlashModInfo runs it first and then adds the blade's part.
 */
#include "game/progress/items/ItemInfo.h"

#include "engine/core/NameHash.h"
#include "engine/text/StringTables.h"
#include "game/progress/items/ItemKind.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

namespace {

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

std::string LookupKey(const char* key) { return key != nullptr ? TextOf(LookupStringByKey(key)) : std::string(); }

}  // namespace

void ItemInfo::Load(const TiXmlElement& element)
{
    m_name = TextOf(element.Attribute("name"));
    // ItemManager stores and finds items by this hash, so look-ups must use the same function.
    m_nameHash = HashNameLower(m_name.c_str());
    m_title = LookupKey(element.Attribute("title"));
    m_texture = TextOf(element.Attribute("texture"));
    ParseColour(element.Attribute("colour"), m_colour);
    if (const char* titleColour = element.Attribute("titleolour"))
        ParseColour(titleColour, m_titleColour);
    else
        m_titleColour = m_colour;

    if (const TiXmlElement* description = element.FirstChildElement("description"))
        m_description = LookupKey(description->GetText());

    // Without requirements the item keeps cost 0, which makes it free.
    const TiXmlElement* requirements = element.FirstChildElement("requirements");
    if (requirements == nullptr)
        return;
    // Set before the read, so an item with requirements starts out locked.
    m_cost = 1;
    ReadIntAttribute(*requirements, "coins", m_cost);
    // The attribute is shown as written; the element's text is a string key.
    if (const char* text = requirements->Attribute("description"))
        m_requirementText = text;
    else
        m_requirementText = LookupKey(requirements->GetText());
    if (const char* singular = requirements->Attribute("singular"))
        m_singularText = LookupKey(singular);
    // The order must match ItemShowCondition, as index plus one is stored: "showIfPlayedToday" at
    // index 1 gives 2. The first true attribute wins.
    static constexpr const char* kConditions[] = {"showIfUpsideDown", "showIfPlayedToday", "showJoinButtons"};
    m_showCondition = static_cast<std::int32_t>(ItemShowCondition::NONE);
    for (int i = 0; i < 3; ++i) {
        if (IsTrueAttribute(*requirements, kConditions[i])) {
            m_showCondition = i + 1;
            break;
        }
    }
    ReadIntAttribute(*requirements, "countDownFrom", m_countDownFrom);
    m_totalStat = TextOf(requirements->Attribute("total"));
}
