#pragma once

#include <cstddef>
#include <string>

// Texts from the data files and string tables that carry one number. Only
// "%d" and "%i" take the number and "%%" gives "%"; every other character,
// a stray "%s" or "%n" included, is copied as it stands, so a translated
// text can never make the formatting read what was not passed.
std::string FormatNumberText(const char* format, long long value);

// At most maxBytes bytes of text, cut before a UTF-8 sequence that would not
// fit whole, so a capped text never ends in half a character.
std::string CutAtUtf8Boundary(std::string text, std::size_t maxBytes);
