#include "platform/gfx/FramePacer.h"

#include "platform/system/Clock.h"

namespace Platform {
namespace {

std::uint64_t NowMicroseconds(Clock& clock)
{
    std::uint64_t frequency = 0;
    std::uint64_t ticks = 0;
    if (clock.QueryCounterFrequency(frequency) && frequency != 0 && clock.QueryCounter(ticks))
        return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
    return std::uint64_t{clock.GetMilliseconds()} * 1000;
}

}  // namespace

void FramePacer::Restart(bool waitForRetrace, std::uint32_t refreshRate, bool swapMayWait)
{
    m_wanted = waitForRetrace;
    m_period = 1000000 / (refreshRate == 0 ? 60 : refreshRate);
    m_holding = waitForRetrace && !swapMayWait;
    m_seenFrame = false;
    m_quickFrames = 0;
}

void FramePacer::AfterSwap(Clock& clock)
{
    if (!m_wanted)
        return;
    const std::uint64_t now = NowMicroseconds(clock);
    if (!m_holding) {
        if (m_seenFrame && now >= m_lastFrame && now - m_lastFrame < m_period * 3 / 4)
            ++m_quickFrames;
        else
            m_quickFrames = 0;
        m_seenFrame = true;
        m_lastFrame = now;
        if (m_quickFrames < kQuickFramesToHold)
            return;
        m_holding = true;
        m_lastRetrace = now;
        return;
    }
    if (!m_seenFrame || now + m_period < m_lastRetrace) {
        // The first held frame, or a clock that went back: this one shows now.
        m_seenFrame = true;
        m_lastRetrace = now;
        return;
    }
    // The next retrace after the previous frame's, or the first one still to
    // come when this frame missed it.
    std::uint64_t retrace = m_lastRetrace + m_period;
    if (now > retrace)
        retrace += (now - retrace + m_period - 1) / m_period * m_period;
    m_lastRetrace = retrace;
    // Whole milliseconds, rounded down: waking a little early keeps the grid,
    // as the next frame waits for the retrace after this one.
    if (retrace > now)
        clock.Sleep(static_cast<std::uint32_t>((retrace - now) / 1000));
}

}  // namespace Platform
