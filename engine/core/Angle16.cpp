#include "engine/core/Angle16.h"

#include "engine/core/ScalarMath.h"

namespace {

// The tables are built at compile time, so they are ready before any static
// initialiser could read them. Both series run in long double, far beyond the
// precision of the stored values.

constexpr long double kTwoPi = 6.283185307179586476925286766559L;
constexpr long double kHalfPi = 1.570796326794896619231321691640L;
constexpr long double kPi = 3.141592653589793238462643383280L;

constexpr long double SeriesSine(long double x)
{
    // Fold into [-pi/2, pi/2], where the Taylor series converges quickly.
    while (x > kPi)
        x -= kTwoPi;
    while (x < -kPi)
        x += kTwoPi;
    if (x > kHalfPi)
        x = kPi - x;
    else if (x < -kHalfPi)
        x = -kPi - x;
    long double term = x;
    long double sum = x;
    for (int n = 1; n < 30; ++n) {
        term *= -x * x / static_cast<long double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// Euler's series, atan(x) = sum of (2^2n (n!)^2 / (2n+1)!) x^(2n+1) / (1+x^2)^(n+1),
// converges for x in [0, 1] at least as fast as 2^-n.
constexpr long double SeriesArcTan(long double x)
{
    const long double ratio = x * x / (1.0L + x * x);
    long double term = x / (1.0L + x * x);
    long double sum = term;
    for (int n = 1; n < 80; ++n) {
        term *= ratio * static_cast<long double>(2 * n) / static_cast<long double>(2 * n + 1);
        sum += term;
    }
    return sum;
}

constexpr std::array<float, kSineTableSize> MakeSineTable()
{
    std::array<float, kSineTableSize> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The argument exactly as the double expression computes it.
        const double argument = static_cast<double>(i) * 2.0 * 3.14159 / 4096.0;
        table[i] = static_cast<float>(static_cast<double>(SeriesSine(argument)));
    }
    return table;
}

constexpr std::array<std::uint16_t, kArcTanTableSize> MakeArcTanTable()
{
    std::array<std::uint16_t, kArcTanTableSize> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long double units = SeriesArcTan(static_cast<long double>(i) / 128.0L) * 65536.0L / kTwoPi;
        table[i] = static_cast<std::uint16_t>(units + 0.5L);
    }
    return table;
}

}  // namespace

constexpr std::array<float, kSineTableSize> SineTable = MakeSineTable();
constexpr std::array<std::uint16_t, kArcTanTableSize> ArcTanTable = MakeArcTanTable();

Angle16 Angle16FromDegrees(float degrees) { return static_cast<Angle16>(TruncateToInt32(degrees * 182.0f) & 0xFFFF); }

std::int32_t AngleDifference16(Angle16 a, Angle16 b)
{
    const std::int32_t d = static_cast<std::int32_t>(a) - static_cast<std::int32_t>(b);
    if (d >= -32768 && d <= 32768)
        return d;
    return a > b ? d - 65536 : d + 65536;
}

Angle16 Atan2ToAngle16(float a, float b)
{
    if (a == 0.0f)
        return b < 0.0f ? 0x8000 : 0;
    if (b == 0.0f)
        return a > 0.0f ? 0x4000 : 0xC000;

    const float absA = AbsF(a);
    const float absB = AbsF(b);
    if (absA == absB) {
        if (a > 0.0f)
            return b > 0.0f ? 0x2000 : 0x6000;
        return b < 0.0f ? 0xA000 : 0xE000;
    }

    const float ratio = absA < absB ? absA / absB : absB / absA;
    std::int32_t index = TruncateToInt32(ratio * 128.0f);
    // Only a NaN can leave 0..128; it reads entry 0 instead of running off.
    if (index < 0 || index > 128)
        index = 0;
    const std::int32_t t = ArcTanTable[static_cast<std::size_t>(index)];

    std::int32_t result = 0;
    if (a > 0.0f && b > 0.0f)
        result = absA < absB ? t : 0x4000 - t;
    else if (a > 0.0f)
        result = absA > absB ? 0x4000 + t : 0x8000 - t;
    else if (b < 0.0f)
        result = absA < absB ? 0x8000 + t : 0xC000 - t;
    else
        result = absA > absB ? 0xC000 + t : 0x10000 - t;
    return static_cast<Angle16>(result & 0xFFFF);
}
