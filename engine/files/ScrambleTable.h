#pragma once

#include <cstddef>
#include <cstdint>

// XML files are stored scrambled: file byte k is content byte k XOR
// ScrambleTable[k mod 255]. The same table serves the game and the tools.
// No entry is zero, so no content byte is ever stored in clear.
extern const std::uint8_t ScrambleTable[255];

// Scrambles (or unscrambles: it is its own inverse) bytes that sit at
// filePosition and onwards in their file.
void ScrambleBytes(std::uint8_t* bytes, std::size_t length, std::uint64_t filePosition);

// Case-sensitive, anywhere in the path: "a.xml.bak" is scrambled, "a.XML" is not.
bool IsScrambledPath(const char* path);

// The run-wide switch the game set-up turns on before any file is read.
void SetXmlScrambling(bool enabled);
bool IsXmlScrambling();
