#pragma once

#include "platform/system/Clock.h"

namespace Platform {

// A clock that stands still until a test advances it. It counts in
// microseconds and can pretend that no high-resolution counter exists.
class ManualClock final : public Clock {
public:
    static constexpr std::uint64_t kTicksPerSecond = 1000000;

    void Advance(double seconds);
    void AdvanceMicroseconds(std::uint64_t microseconds) { m_microseconds += microseconds; }
    void SetCounterAvailable(bool available) { m_counterAvailable = available; }
    void SetUtcTime(const CalendarTime& time) { m_utc = time; }
    void SetLocalTime(const std::tm& time) { m_local = time; }
    std::uint64_t SleptMilliseconds() const { return m_slept; }

    bool QueryCounterFrequency(std::uint64_t& ticksPerSecond) override;
    bool QueryCounter(std::uint64_t& ticks) override;
    std::uint32_t GetMilliseconds() override;
    CalendarTime GetUtcTime() override { return m_utc; }
    std::tm GetLocalTime() override { return m_local; }
    void Sleep(std::uint32_t milliseconds) override { m_slept += milliseconds; }

private:
    std::uint64_t m_microseconds = 0;
    std::uint64_t m_slept = 0;
    bool m_counterAvailable = true;
    CalendarTime m_utc;
    std::tm m_local{};
};

// Installs a manual clock for the lifetime of a scope.
class ScopedManualClock {
public:
    ScopedManualClock() { SetClock(&m_clock); }
    ~ScopedManualClock() { SetClock(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ManualClock* operator->() { return &m_clock; }
    ManualClock& clock() { return m_clock; }

private:
    ManualClock m_clock;
};

}  // namespace Platform
