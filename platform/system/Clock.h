#pragma once

#include <cstdint>
#include <ctime>

namespace Platform {

// Calendar time broken down the way the engine's random seed wants it.
struct CalendarTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;  // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Everything the engine asks of the machine's clocks. The real clock is the
// default; tests install a ManualClock so that time only moves when they say.
class Clock {
public:
    virtual ~Clock() = default;

    // False when no high-resolution counter exists; the caller then falls
    // back to the millisecond timer.
    virtual bool QueryCounterFrequency(std::uint64_t& ticksPerSecond) = 0;
    virtual bool QueryCounter(std::uint64_t& ticks) = 0;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual std::uint32_t GetMilliseconds() = 0;
    virtual CalendarTime GetUtcTime() = 0;
    virtual std::tm GetLocalTime() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// The clock in force. SetClock(nullptr) restores the real clock.
Clock& GetClock();
void SetClock(Clock* clock);

}  // namespace Platform
