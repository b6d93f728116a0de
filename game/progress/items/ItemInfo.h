#pragma once

#include "engine/core/Colour.h"

#include <cstdint>
#include <string>

class TiXmlElement;

// One item of "xml/itemList.xml": a background as it stands, the base of a
// blade. Texts the list leaves out stay empty.
class ItemInfo {
public:
    ItemInfo() = default;
    virtual ~ItemInfo() = default;
    ItemInfo(const ItemInfo&) = delete;
    ItemInfo& operator=(const ItemInfo&) = delete;

    virtual void Unequip() {}
    virtual void Equip() {}
    // The item's attributes and its "description" and "requirements".
    virtual void Load(const TiXmlElement& element);

    bool IsLocked() const { return m_cost > 0; }
    bool IsOwned() const { return m_cost < 0; }

    std::string m_name;
    std::uint32_t m_nameHash = 0;
    std::int32_t m_cost = 0;  // -1 owned, 0 free, above 0 locked
    std::int32_t m_kind = -1;
    std::string m_title;
    std::string m_description;
    std::string m_requirementText;  // may hold one number placeholder
    std::string m_singularText;  // stands in for the requirement when the count is 1
    std::int32_t m_showCondition = 0;
    std::string m_totalStat;
    std::int32_t m_countDownFrom = 0;
    std::string m_texture;
    Colour m_colour{0xFFFFFFFFu};
    Colour m_titleColour;
    bool m_seen = true;
};
