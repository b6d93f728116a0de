#pragma once

#include <cstdint>

class TiXmlElement;

// Attribute readers of the game's data files. Names compare exactly; a
// missing attribute, or one whose text does not scan, leaves the value as it
// was. Reals are scanned as doubles and kept as floats, integers as "%d".

// Finite and within float range; reals outside it count as unreadable.
bool IsStorableAsFloat(double value);

bool ReadIntAttribute(const TiXmlElement& element, const char* name, std::int32_t& value);
bool ReadFloatAttribute(const TiXmlElement& element, const char* name, float& value);
// The attribute's text, or null when it is missing.
const char* AttributeText(const TiXmlElement& element, const char* name);
// True only for the exact text "true".
bool IsTrueAttribute(const TiXmlElement& element, const char* name);
// False only for the exact text "false": a missing or other value is true.
bool IsNotFalseAttribute(const TiXmlElement& element, const char* name);
