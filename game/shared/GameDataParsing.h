#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Vector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Parsers for the attribute texts of the game's XML data. Items of a list are
// separated by ","; a null text is handled as an empty one.

// The OR of 1 << mode for each named mode; "ALL" or an unknown name gives -1
// (every mode), and so does a text that names nothing. Leading blanks of an
// item are skipped, trailing ones are part of the name.
std::int32_t ParseGameModeMask(const char* text);

// Bit 0 for each item naming names[0], bit 1 for names[1]; names are hashes
// of HashNameLower. Leading blanks of an item are skipped. 0 for no text.
std::uint32_t ParseNameMask(const char* text, const std::array<std::uint32_t, 2>& names);

// Appends the non-empty items to list and returns how many it appended.
// Blanks after a comma are skipped; blanks before the first item and at the
// end of an item are kept.
int SplitCommaList(const char* text, std::vector<std::string>& list);

// a is a non-empty text, b is a text, and their bytes are equal.
bool StringsEqual(const char* a, const char* b);

// "r,g,b,a" as decimal integers, each kept to its low 8 bits; parts that are
// not there are 255. No text leaves colour as it is.
void ParseColour(const char* text, Colour& colour);

// "x,y,z" as decimal numbers; parts that are not there are 0, and no text is
// the zero vector.
Vector3 ParseVector3(const char* text);

// Up to three comma-separated numbers; each part that is not there repeats
// the one before. No text leaves values as they are.
void ParseFloatTriple(const char* text, std::array<float, 3>& values);
