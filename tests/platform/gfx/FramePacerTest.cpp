#include "platform/gfx/FramePacer.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Platform;

// A clock that moves only when a frame draws or the pacer sleeps.
class SteppedClock final : public Clock {
public:
    bool QueryCounterFrequency(std::uint64_t& ticksPerSecond) override
    {
        ticksPerSecond = 1000000;
        return m_counter;
    }
    bool QueryCounter(std::uint64_t& ticks) override
    {
        ticks = m_now;
        return m_counter;
    }
    std::uint32_t GetMilliseconds() override { return static_cast<std::uint32_t>(m_now / 1000); }
    CalendarTime GetUtcTime() override { return {}; }
    std::tm GetLocalTime() override { return {}; }
    void Sleep(std::uint32_t milliseconds) override
    {
        m_now += std::uint64_t{milliseconds} * 1000;
        m_slept += milliseconds;
    }

    void Advance(std::uint64_t microseconds) { m_now += microseconds; }
    std::uint64_t Now() const { return m_now; }
    std::uint64_t Slept() const { return m_slept; }
    void SetCounterAvailable(bool available) { m_counter = available; }

private:
    std::uint64_t m_now = 5000000;
    std::uint64_t m_slept = 0;
    bool m_counter = true;
};

// Runs frames that take `drawMicroseconds` each, with a swap that returns at
// once, and gives the times the presents returned.
std::vector<std::uint64_t> RunFrames(FramePacer& pacer, SteppedClock& clock, int frames, std::uint64_t drawMicroseconds)
{
    std::vector<std::uint64_t> shown;
    for (int i = 0; i < frames; ++i) {
        clock.Advance(drawMicroseconds);
        pacer.AfterSwap(clock);
        shown.push_back(clock.Now());
    }
    return shown;
}

// Frames shown within one second from the `first`.
int FramesInOneSecond(const std::vector<std::uint64_t>& shown, std::size_t first)
{
    int count = 0;
    for (std::size_t i = first; i < shown.size() && shown[i] < shown[first] + 1000000; ++i)
        ++count;
    return count;
}

TEST(FramePacer, SwapsThatDoNotWaitAreHeldToTheDisplaysRefresh)
{
    struct Case {
        std::uint32_t refreshRate;
        int framesPerSecond;
    };
    for (const Case c : {Case{0, 60}, Case{60, 60}, Case{75, 75}, Case{144, 144}}) {
        SCOPED_TRACE(c.refreshRate);
        SteppedClock clock;
        FramePacer pacer;
        pacer.Restart(true, c.refreshRate, true);
        const std::uint64_t period = 1000000 / static_cast<std::uint64_t>(c.framesPerSecond);
        EXPECT_EQ(pacer.GetPeriodMicroseconds(), period);
        // Unheld, a frame of half a millisecond would run at 2000 a second.
        const std::vector<std::uint64_t> shown = RunFrames(pacer, clock, 3 * c.framesPerSecond, 500);
        EXPECT_TRUE(pacer.IsHolding());
        const std::size_t held = FramePacer::kQuickFramesToHold + 1;
        for (std::size_t i = held; i < shown.size(); ++i) {
            const std::uint64_t gap = shown[i] - shown[i - 1];
            EXPECT_GE(gap + 1000, period) << "frame " << i;
            EXPECT_LE(gap, period + 1000) << "frame " << i;
        }
        EXPECT_NEAR(FramesInOneSecond(shown, held), c.framesPerSecond, 1);
    }
}

TEST(FramePacer, SwapsThatWaitOrPresentsThatDoNotAskAreNeverHeld)
{
    SteppedClock clock;
    FramePacer pacer;
    constexpr std::uint64_t kPeriod = 1000000 / 60;
    pacer.Restart(true, 60, true);
    // A swap that waits for the retrace, letting three queued frames through
    // at once first as a driver with a frame queue does.
    for (int i = 0; i < 600; ++i) {
        clock.Advance(2000);
        if (i >= 3)
            clock.Advance(kPeriod - clock.Now() % kPeriod);
        pacer.AfterSwap(clock);
    }
    EXPECT_FALSE(pacer.IsHolding());
    EXPECT_EQ(clock.Slept(), 0u);

    // Frames drawn slower than the refresh never look like a swap that does not wait.
    RunFrames(pacer, clock, 100, kPeriod);
    EXPECT_FALSE(pacer.IsHolding());

    pacer.Restart(false, 60, false);
    RunFrames(pacer, clock, 100, 500);
    EXPECT_FALSE(pacer.IsHolding());
    EXPECT_EQ(clock.Slept(), 0u);
}

TEST(FramePacer, AKnownUnwaitingSwapIsHeldFromTheFirstFrameAndALateFrameWaitsForTheNextRetrace)
{
    SteppedClock clock;
    FramePacer pacer;
    constexpr std::uint64_t kPeriod = 1000000 / 60;
    pacer.Restart(true, 60, false);
    const std::uint64_t start = clock.Now();
    std::vector<std::uint64_t> shown = RunFrames(pacer, clock, 2, 500);
    EXPECT_EQ(shown[0], start + 500);  // the first frame is not delayed
    EXPECT_GE(shown[1] - shown[0] + 1000, kPeriod);

    // A frame that misses its retrace shows at the one after, as a waiting
    // swap shows it; the frames after it do not rush to catch up.
    const std::uint64_t retrace = shown[0] + kPeriod;
    const std::uint64_t late = RunFrames(pacer, clock, 1, kPeriod + 3000).front();
    EXPECT_GE(late + 1000, retrace + 2 * kPeriod);
    EXPECT_LE(late, retrace + 2 * kPeriod);
    shown = RunFrames(pacer, clock, 10, 500);
    EXPECT_GE(shown[0] - late + 1000, kPeriod);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i] - shown[i - 1] + 1000, kPeriod) << "frame " << i;

    // A clock that jumps back starts the retraces over instead of waiting for the old ones.
    SteppedClock earlier;
    const std::uint64_t before = earlier.Now();
    RunFrames(pacer, earlier, 1, 500);
    EXPECT_EQ(earlier.Now(), before + 500);
}

TEST(FramePacer, HoldsFramesWithTheMillisecondTimerWhenThereIsNoCounter)
{
    SteppedClock clock;
    clock.SetCounterAvailable(false);
    FramePacer pacer;
    pacer.Restart(true, 0, true);
    const std::vector<std::uint64_t> shown = RunFrames(pacer, clock, 200, 500);
    EXPECT_TRUE(pacer.IsHolding());
    EXPECT_NEAR(FramesInOneSecond(shown, FramePacer::kQuickFramesToHold + 1), 60, 2);
}

TEST(FramePacer, RestartingWatchesTheSwapAgain)
{
    SteppedClock clock;
    FramePacer pacer;
    pacer.Restart(true, 60, true);
    RunFrames(pacer, clock, 20, 500);
    ASSERT_TRUE(pacer.IsHolding());
    pacer.Restart(true, 60, true);
    EXPECT_FALSE(pacer.IsHolding());
    const std::uint64_t start = clock.Now();
    RunFrames(pacer, clock, FramePacer::kQuickFramesToHold, 500);
    EXPECT_EQ(clock.Now(), start + FramePacer::kQuickFramesToHold * 500u);
}

}  // namespace
