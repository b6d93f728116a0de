#pragma once

#include <cstdint>

// The colours the interface pictures share, as ARGB, so screens drawn by
// different builders match.
namespace StandInPalette {
constexpr std::uint32_t kInk = 0xFF2A1A0Eu;  // dark brown outlines
constexpr std::uint32_t kParchment = 0xFFF6E7C1u;
constexpr std::uint32_t kParchmentShade = 0xFFE2C992u;
constexpr std::uint32_t kWood = 0xFF6B4423u;
constexpr std::uint32_t kWoodDark = 0xFF3B2412u;
constexpr std::uint32_t kZest = 0xFFFF9A1Fu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFC8281Eu;
}  // namespace StandInPalette
