#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Single-precision scalar helpers shared by the maths records.

inline float AbsF(float value) { return std::fabs(value); }
inline float SqrtF(float value) { return std::sqrt(value); }
// Of radians, rounded to float.
inline float SinF(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
inline float CosF(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
// On equal values (and when b is NaN) both return b.
inline float MinF(float a, float b) { return b > a ? a : b; }
inline float MaxF(float a, float b) { return b < a ? a : b; }

// value held to the 32-bit range.
inline std::int32_t SaturateToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Truncates toward zero. A NaN or a value outside the 32-bit range gives
// INT32_MIN, as the x86 conversion does, instead of undefined behaviour;
// callers that want fewer bits mask the result.
inline std::int32_t TruncateToInt32(float value)
{
    if (!(value > -2147483904.0f && value < 2147483648.0f))
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
