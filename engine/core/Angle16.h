#pragma once

#include <array>
#include <cstdint>

// Binary angle: 65536 units per turn, 0x4000 = 90 degrees; arithmetic wraps.
// An angle a points along (sin a, cos a), so 0 is +y and 0x4000 is +x.
using Angle16 = std::uint16_t;

constexpr std::size_t kSineTableSize = 4096;
constexpr std::size_t kArcTanTableSize = 129;

// sin(i x 2 x 3.14159 / 4096) rounded to float. Pi is taken as 3.14159, so
// entry 2048 is about 2.65e-6 rather than 0 while entry 1024 is exactly 1.
extern const std::array<float, kSineTableSize> SineTable;
// atan(i / 128) in Angle16 units, rounded: entry 128 is 8192 (45 degrees).
extern const std::array<std::uint16_t, kArcTanTableSize> ArcTanTable;

// The one way every user reads the sine table.
inline float SinAngle16(Angle16 a) { return SineTable[(a >> 4) & 0xFFFu]; }
inline float CosAngle16(Angle16 a) { return SineTable[((a >> 4) + 1024u) & 0xFFFu]; }

// Degrees x 182, truncated through a signed integer and wrapped to 16 bits,
// so negative angles turn the right way.
Angle16 Angle16FromDegrees(float degrees);

// a - b taken the short way round the circle.
std::int32_t AngleDifference16(Angle16 a, Angle16 b);

// The angle of the direction (b, a): 0 along +b, 0x4000 along +a.
Angle16 Atan2ToAngle16(float a, float b);
