/*
 * Derives the counter and the millisecond timer from one microsecond count, so they move together.
 */
#include "platform/system/ManualClock.h"

#include <cmath>

namespace Platform {

void ManualClock::Advance(double seconds)
{
    // Zero and negative steps are ignored; 0.0015 seconds adds 1500 microseconds.
    if (seconds > 0.0)
        m_microseconds += static_cast<std::uint64_t>(std::llround(seconds * 1e6));
}

bool ManualClock::QueryCounterFrequency(std::uint64_t& ticksPerSecond)
{
    ticksPerSecond = m_counterAvailable ? kTicksPerSecond : 0;
    return m_counterAvailable;
}

bool ManualClock::QueryCounter(std::uint64_t& ticks)
{
    ticks = m_microseconds;
    return m_counterAvailable;
}

std::uint32_t ManualClock::GetMilliseconds() { return static_cast<std::uint32_t>(m_microseconds / 1000); }

}  // namespace Platform
