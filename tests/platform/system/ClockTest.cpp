/*
 * Checks the manual clock, which moves only through Advance, and then the real clock that takes
 * over when none is set.
 */
#include "platform/system/ManualClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ManualClock, MovesOnlyWhenAdvancedAndCanHideItsCounter)
{
    Platform::ScopedManualClock scoped;
    Platform::Clock& clock = Platform::GetClock();
    std::uint64_t frequency = 0;
    // Starts at 7 so that the 0 expected below must have been written by the query.
    std::uint64_t ticks = 7;
    ASSERT_TRUE(clock.QueryCounterFrequency(frequency));
    EXPECT_EQ(frequency, Platform::ManualClock::kTicksPerSecond);
    ASSERT_TRUE(clock.QueryCounter(ticks));
    EXPECT_EQ(ticks, 0u);

    scoped->Advance(1.5);
    clock.QueryCounter(ticks);
    // At a million ticks per second, 1.5 s is 1500000 ticks, or 1500 ms.
    EXPECT_EQ(ticks, 1500000u);
    EXPECT_EQ(clock.GetMilliseconds(), 1500u);
    clock.Sleep(20);
    EXPECT_EQ(clock.GetMilliseconds(), 1500u) << "sleeping does not move a manual clock";

    scoped->SetCounterAvailable(false);
    EXPECT_FALSE(clock.QueryCounterFrequency(frequency));
    // A failed query also overwrites the earlier frequency with 0.
    EXPECT_EQ(frequency, 0u);
}

TEST(SteadyClock, IsMonotonicAndGivesPlausibleCalendarTimes)
{
    // Passing null selects the default clock.
    Platform::SetClock(nullptr);
    Platform::Clock& clock = Platform::GetClock();
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::uint64_t frequency = 0;
    ASSERT_TRUE(clock.QueryCounterFrequency(frequency));
    EXPECT_GE(frequency, 1000000u);
    clock.QueryCounter(a);
    clock.Sleep(1);
    clock.QueryCounter(b);
    // With at least a million ticks per second, a 1 ms sleep must show, so equality is not
    // accepted.
    EXPECT_GT(b, a);

    const Platform::CalendarTime utc = clock.GetUtcTime();
    EXPECT_GE(utc.year, 2024);
    EXPECT_GE(utc.month, 1);
    EXPECT_LE(utc.month, 12);
    EXPECT_GE(utc.millisecond, 0);
    EXPECT_LT(utc.millisecond, 1000);
    // tm_year counts from 1900, so 124 means 2024.
    EXPECT_GE(clock.GetLocalTime().tm_year, 124);
}

}  // namespace
