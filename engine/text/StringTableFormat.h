#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/resources/LittleEndian.h"

// Layout of string-table files, shared by the header file (keys) and the
// language files (texts). Little-endian throughout:
//   u32 version, 64-byte table id, u32 data size (bytes after these 72),
//   then u32 record count, the records, and the string area. Offsets count
//   from the start of the string area; every string ends with a zero byte.
namespace StringTableFormat {

inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kIdSize = 64;
inline constexpr std::size_t kFileHeaderSize = 72;
inline constexpr std::size_t kDataSizeOffset = 68;

// Header-file record: key offset, unused, key length, two further strings
// (offset, unused, length) this program does not read, text index.
inline constexpr std::size_t kHeaderRecordSize = 40;
inline constexpr std::size_t kKeyOffsetField = 0;
inline constexpr std::size_t kKeyLengthField = 8;
inline constexpr std::size_t kTextIndexField = 36;

// Language-file record: text offset, unused, text length.
inline constexpr std::size_t kLanguageRecordSize = 12;
inline constexpr std::size_t kTextOffsetField = 0;
inline constexpr std::size_t kTextLengthField = 8;

using Brimsel::LittleEndian::ReadU32;
using Brimsel::LittleEndian::WriteU32;

}  // namespace StringTableFormat
