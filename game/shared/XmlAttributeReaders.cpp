/*
 * Reads typed values from an element's attributes. The numeric readers scan into a local and
 * assign only after success, so a caller can preset a default and ignore the result.
 */
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <cfloat>
#include <cmath>
#include <cstring>

// NaN and infinity fail the first test; 1e39 is a finite double but fails the second.
bool IsStorableAsFloat(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

bool ReadIntAttribute(const TiXmlElement& element, const char* name, std::int32_t& value)
{
    int scanned = 0;
    if (element.QueryIntAttribute(name, &scanned) != TIXML_SUCCESS)
        return false;
    value = static_cast<std::int32_t>(scanned);
    return true;
}

bool ReadFloatAttribute(const TiXmlElement& element, const char* name, float& value)
{
    double scanned = 0.0;
    if (element.QueryDoubleAttribute(name, &scanned) != TIXML_SUCCESS)
        return false;
    // "nan", "inf" or a number beyond float range would poison every later
    // sum and integer conversion, so such a text counts as unreadable.
    if (!IsStorableAsFloat(scanned))
        return false;
    value = static_cast<float>(scanned);
    return true;
}

const char* AttributeText(const TiXmlElement& element, const char* name) { return element.Attribute(name); }

bool IsTrueAttribute(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    // The comparison is case-sensitive, so "True" and "1" are not true.
    return text != nullptr && std::strcmp(text, "true") == 0;
}

bool IsNotFalseAttribute(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    // Together with IsTrueAttribute this sets the default: a missing attribute is true here and
    // false there.
    return text == nullptr || std::strcmp(text, "false") != 0;
}
