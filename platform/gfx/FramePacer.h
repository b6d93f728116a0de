#pragma once

#include <cstdint>

namespace Platform {

class Clock;

// Holds presents to the display's refresh where the buffer swap itself does
// not wait for the vertical retrace (a virtual X server, a driver without
// vsync): the game then sees frames at the rate a waiting swap gives, not as
// fast as it can draw. A swap is taken not to wait once several frames in a
// row come in well under one refresh period; from then on each present waits
// for the next retrace after the one the previous frame took, as a waiting
// swap would. The clock comes with every call.
class FramePacer {
public:
    // Starts over for a new way of presenting. `waitForRetrace` is what the
    // presents ask for; `refreshRate` is in Hz, 0 when unknown (60 then);
    // `swapMayWait` is false when the swap is known not to wait, so that
    // holding starts with the first frame.
    void Restart(bool waitForRetrace, std::uint32_t refreshRate, bool swapMayWait);

    // Called right after each swap; returns once the frame would be shown.
    void AfterSwap(Clock& clock);

    bool IsHolding() const { return m_holding; }
    std::uint64_t GetPeriodMicroseconds() const { return m_period; }

    // Frames in a row well under one period that show the swap does not wait;
    // a swap that does wait lets at most a few queued frames through at once.
    static constexpr int kQuickFramesToHold = 8;

private:
    bool m_wanted = false;
    bool m_holding = false;
    std::uint64_t m_period = 1000000 / 60;
    bool m_seenFrame = false;
    std::uint64_t m_lastFrame = 0;  // when the previous swap returned, while watching
    int m_quickFrames = 0;
    std::uint64_t m_lastRetrace = 0;  // the retrace the previous frame was held to
};

}  // namespace Platform
