/*
 * Reads a string-table file by handing its path to ReadFileBytes.
 */
#include "engine/text/StringTableFileReader.h"

#include "engine/files/FileBytes.h"

std::optional<std::vector<std::uint8_t>> ReadStringTableFile(const char* path) { return ReadFileBytes(path); }
