/*
 * Drives SystemManager and the free time functions against a simulated clock and event pump, so
 * frame times, quits and seeds come out the same on each run. The fixture installs the event pump
 * and handler before a test and detaches them afterwards. Injected events travel through
 * SystemManager::Pump to the Record handler, which notes their types in m_dispatched. A manager
 * needs Init before its first Pump, and a new Init starts it again after a quit.
 */
#include "engine/app/SystemManager.h"

#include "engine/core/GameRandom.h"

#include "platform/system/ManualClock.h"
#include "platform/window/EventPump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

class SystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move because SetEventPump receives ownership; tests
        // inject through m_pump while that pump stays installed.
        auto pump = std::make_unique<Platform::NullEventPump>();
        m_pump = pump.get();
        Platform::SetEventPump(std::move(pump));
        Platform::SetEventHandler(&Record, this);
        ResetFrameTimer();
    }

    void TearDown() override
    {
        Platform::SetEventHandler(nullptr, nullptr);
        Platform::SetEventPump(nullptr);
        ResetFrameTimer();
    }

    static void Record(const Platform::Event& event, void* context)
    {
        static_cast<SystemManagerTest*>(context)->m_dispatched.push_back(event.type);
    }

    static Platform::Event Make(Platform::EventType type)
    {
        Platform::Event event;
        event.type = type;
        return event;
    }

    Platform::ScopedManualClock m_clock;
    Platform::NullEventPump* m_pump = nullptr;
    std::vector<Platform::EventType> m_dispatched;
};

TEST_F(SystemManagerTest, PumpDrainsEveryEventBeforeReportingQuit)
{
    SystemManager manager;
    manager.Init();
    float dt = -1.0f;
    EXPECT_TRUE(manager.Pump(&dt));

    m_pump->Inject(Make(Platform::EventType::CloseRequested));
    // With Quit in the middle, stopping at it would leave one event pending and two types recorded
    // instead of three.
    m_pump->Inject(Make(Platform::EventType::Quit));
    m_pump->Inject(Make(Platform::EventType::CloseRequested));
    EXPECT_FALSE(manager.Pump(&dt));
    EXPECT_EQ(m_pump->Pending(), 0u);
    const std::vector<Platform::EventType> expected = {Platform::EventType::CloseRequested, Platform::EventType::Quit,
                                                       Platform::EventType::CloseRequested};
    EXPECT_EQ(m_dispatched, expected);
    EXPECT_FALSE(manager.Pump(&dt));

    manager.Init();
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_EQ(manager.GetTotalTime(), 0.0f);
}

TEST_F(SystemManagerTest, InterruptBecomesQuitMessage)
{
    SystemManager manager;
    manager.Init();
    float dt = 0.0f;
    EXPECT_TRUE(manager.Pump(&dt));
    // raise runs the handler before it returns, and SIGINT's default action would end the process,
    // so a handler must be installed by this point.
    std::raise(SIGINT);
    EXPECT_FALSE(manager.Pump(&dt));
}

TEST_F(SystemManagerTest, FrameTimeAndRateFromHighResolutionCounter)
{
    SystemManager manager;
    manager.Init();
    float dt = -1.0f;
    m_clock->Advance(3.0);
    ASSERT_TRUE(manager.Pump(&dt));
    EXPECT_EQ(dt, 0.0f) << "the first reading measures nothing";
    EXPECT_EQ(manager.GetFramesPerSecond(), 0);

    m_clock->Advance(0.0166);
    ASSERT_TRUE(manager.Pump(&dt));
    EXPECT_NEAR(dt, 0.0166f, 1e-6f);
    EXPECT_EQ(manager.GetFramesPerSecond(), 60);

    // One microsecond would mean 1,000,000 frames per second, far above 32767, the largest signed
    // 16-bit value.
    m_clock->AdvanceMicroseconds(1);
    ASSERT_TRUE(manager.Pump(&dt));
    EXPECT_EQ(manager.GetFramesPerSecond(), 32767) << "a tiny frame saturates the rate";
    EXPECT_NEAR(manager.GetTotalTime(), 0.0166f, 1e-5f);
}

TEST_F(SystemManagerTest, MillisecondFallbackMeasuresFromZeroAndWrapsAt16Bits)
{
    m_clock->SetCounterAvailable(false);
    m_clock->Advance(5.0);
    EXPECT_FLOAT_EQ(GetFrameSeconds(), 5.0f);
    m_clock->Advance(0.25);
    EXPECT_FLOAT_EQ(GetFrameSeconds(), 0.25f);
    m_clock->Advance(70.0);  // 70000 ms keeps only its low 16 bits
    // 70000 - 65536 leaves 4464, so 70 seconds are reported as 4.464.
    EXPECT_FLOAT_EQ(GetFrameSeconds(), (70000 & 0xFFFF) * 0.001f);
}

TEST_F(SystemManagerTest, InitSeedsGlobalRandomFromTheUtcTime)
{
    struct Case {
        int second;
        int millisecond;
    };
    const Case cases[] = {{42, 345}, {0, 0}, {59, 999}};
    for (const Case& c : cases) {
        Platform::CalendarTime utc;
        utc.year = 2026;
        utc.month = 12;
        utc.day = 19;
        utc.second = c.second;
        utc.millisecond = c.millisecond;
        m_clock->SetUtcTime(utc);
        // Leaves the generator in a state unrelated to the case, so a matching state afterwards
        // has to come from Init, even for the seed 0.
        GlobalRandom.Seed(0xDEADBEEFu);
        (void)GlobalRandom.NextInt(0);

        SystemManager manager;
        manager.Init();
        // For 42.345 s this is 42 * 65536 + 345 = 2752857: seconds fill the upper half,
        // milliseconds the lower.
        const std::uint32_t seed =
            static_cast<std::uint32_t>(c.second) * 65536u + static_cast<std::uint32_t>(c.millisecond);
        EXPECT_EQ(GlobalRandom.GetState(), seed) << c.second << "." << c.millisecond;
        GameRandom expected(seed);
        EXPECT_EQ(GlobalRandom.NextInt(0), expected.NextInt(0));
    }
}

TEST_F(SystemManagerTest, LocalDateTimeComesFromTheClock)
{
    std::tm local{};
    local.tm_year = 126;
    local.tm_yday = 352;
    local.tm_hour = 3;
    m_clock->SetLocalTime(local);
    std::tm out{};
    GetLocalDateTime(&out);
    EXPECT_EQ(out.tm_year, 126);
    EXPECT_EQ(out.tm_yday, 352);
    EXPECT_EQ(out.tm_hour, 3);
}

}  // namespace
