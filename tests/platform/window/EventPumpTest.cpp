/*
 * Checks event delivery without a real display: the null pump's queue, the single process-wide
 * handler that DispatchEvent calls, and the SDL pump's own queue of posted events. Events carry a
 * number in a, by which the tests tell one from another. The pump and the handler are
 * process-wide, so the test that sets them clears them again.
 */
#include "platform/window/EventPump.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

Platform::Event Make(Platform::EventType type, int a)
{
    Platform::Event event;
    event.type = type;
    event.a = a;
    return event;
}

TEST(NullEventPump, DeliversInOrderAndTurnsInterruptIntoQuitAfterQueuedEvents)
{
    Platform::NullEventPump pump;
    pump.Inject(Make(Platform::EventType::CloseRequested, 1));
    pump.Inject(Make(Platform::EventType::CloseRequested, 2));
    // raise returns only after the signal handler has run, so the interrupt is already known at
    // the first Poll, yet Quit comes third.
    std::raise(SIGINT);

    Platform::Event event;
    ASSERT_TRUE(pump.Poll(event));
    EXPECT_EQ(event.a, 1);
    ASSERT_TRUE(pump.Poll(event));
    EXPECT_EQ(event.a, 2);
    ASSERT_TRUE(pump.Poll(event));
    EXPECT_EQ(event.type, Platform::EventType::Quit);
    EXPECT_FALSE(pump.Poll(event));
}

TEST(EventPump, NullVideoSelectsTheNullPumpAndHandlersReceiveDispatches)
{
    // The test environment sets ZESTREL_VIDEO=null.
    Platform::SetEventPump(nullptr);
    Platform::EventPump& pump = Platform::GetEventPump();
    EXPECT_NE(dynamic_cast<Platform::NullEventPump*>(&pump), nullptr);

    int seen = 0;
    // A lambda without captures converts to a plain function pointer, so the sum is reached
    // through context.
    Platform::SetEventHandler([](const Platform::Event& e, void* context) { *static_cast<int*>(context) += e.a; },
                              &seen);
    Platform::DispatchEvent(Make(Platform::EventType::CloseRequested, 5));
    Platform::SetEventHandler(nullptr, nullptr);
    // With the handler gone this adds nothing: seen stays 5 instead of reaching 10.
    Platform::DispatchEvent(Make(Platform::EventType::CloseRequested, 5));
    EXPECT_EQ(seen, 5);
    Platform::SetEventPump(nullptr);
}

TEST(SdlEventPump, StartsWithoutADisplayAndQueuesPostedEvents)
{
    auto pump = Platform::CreateSdlEventPump();
    ASSERT_NE(pump, nullptr);
    pump->Post(Make(Platform::EventType::Quit, 9));
    Platform::Event event;
    ASSERT_TRUE(pump->Poll(event));
    EXPECT_EQ(event.type, Platform::EventType::Quit);
    EXPECT_EQ(event.a, 9);
    EXPECT_FALSE(pump->Poll(event));
}

}  // namespace
