/*
 * Checks how version texts and calendar days become single numbers that can be compared.
 */
#include "game/progress/save/DayNumber.h"
#include "game/progress/save/VersionNumber.h"

#include <gtest/gtest.h>

TEST(ParseVersionNumber, PacksMajorMinorAndPatchWithOneDigitPartsTenfold)
{
    struct Case {
        const char* text;
        std::int32_t packed;
    };
    // "1.6.1" gives 10000 + 60 * 100 + 10 = 16010, while the two-digit 10 in "1.10.2" is not
    // multiplied: 10000 + 1000 + 20 = 11020, which ranks below "1.6".
    const Case cases[] = {
        {nullptr, 10000},  {"1.6.1", 16010},  {"1.6", 16000},     {"2", 20000},
        {"1.10.2", 11020}, {"1.6.12", 16012}, {"1.60.10", 16010}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseVersionNumber(c.text), c.packed) << (c.text ? c.text : "(null)");
}

TEST(DayNumber, CountsDaysOfTheYearPlus365PerYear)
{
    std::tm lastOfLeapYear{};
    lastOfLeapYear.tm_year = 124;  // 2024
    // 365 + 124 * 365 equals 125 * 365, hence the shared number.
    lastOfLeapYear.tm_yday = 365;
    std::tm firstOfNextYear{};
    firstOfNextYear.tm_year = 125;
    firstOfNextYear.tm_yday = 0;
    EXPECT_EQ(DayNumberOf(firstOfNextYear), 125 * 365);
    // The streaks have always counted these two days as one.
    EXPECT_EQ(DayNumberOf(lastOfLeapYear), DayNumberOf(firstOfNextYear));
}
