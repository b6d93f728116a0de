/*
 * Provides the real clock and the pointer through which callers reach the clock in force. Counter
 * and millisecond readings use the steady clock, so setting the system time does not move them;
 * calendar times follow the system time. SetClock keeps only a pointer, so an installed clock must
 * live until it is replaced.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <thread>

namespace Platform {
namespace {

class SteadyClock final : public Clock {
public:
    bool QueryCounterFrequency(std::uint64_t& ticksPerSecond) override
    {
        using Period = std::chrono::steady_clock::period;
        // The period is seconds per tick as a fraction, so its inverse is the frequency:
        // 1/1000000000 gives 1000000000.
        ticksPerSecond = static_cast<std::uint64_t>(Period::den / Period::num);
        return true;
    }

    bool QueryCounter(std::uint64_t& ticks) override
    {
        ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return true;
    }

    std::uint32_t GetMilliseconds() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps the low 32 bits, which wrap after about 49.7 days. Unsigned subtraction
        // of two stamps stays right across one wrap.
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

    CalendarTime GetUtcTime() override
    {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        // The broken-down time has whole seconds only, so the milliseconds come from the same
        // reading; a second one could fall in the next second.
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        CalendarTime result;
        result.year = utc.tm_year + 1900;
        result.month = utc.tm_mon + 1;
        result.day = utc.tm_mday;
        result.hour = utc.tm_hour;
        result.minute = utc.tm_min;
        result.second = utc.tm_sec;
        result.millisecond = static_cast<int>(millis);
        return result;
    }

    std::tm GetLocalTime() override
    {
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
        localtime_r(&seconds, &local);
        return local;
    }

    void Sleep(std::uint32_t milliseconds) override
    {
        if (milliseconds == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

SteadyClock g_steadyClock;
Clock* g_clock = &g_steadyClock;

}  // namespace

Clock& GetClock() { return *g_clock; }

void SetClock(Clock* clock) { g_clock = clock ? clock : &g_steadyClock; }

}  // namespace Platform
