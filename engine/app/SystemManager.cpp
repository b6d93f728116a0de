#include "engine/app/SystemManager.h"

#include "engine/core/GameRandom.h"
#include "platform/system/Clock.h"
#include "platform/window/EventPump.h"

SystemManager g_systemManager;

namespace {

struct FrameTimerState {
    std::uint64_t previousCounter = 0;
    bool counterRead = false;
    std::uint32_t previousMilliseconds = 0;
};

FrameTimerState g_frameTimer;

// 1 / dt truncated; a frame so short that the rate leaves the 16-bit field
// saturates instead of overflowing.
std::int16_t FramesPerSecondOf(float dt)
{
    if (!(dt > 0.0f))
        return 0;
    const double rate = 1.0 / static_cast<double>(dt);
    return rate >= 32767.0 ? std::int16_t{32767} : static_cast<std::int16_t>(rate);
}

}  // namespace

float GetFrameSeconds()
{
    Platform::Clock& clock = Platform::GetClock();
    std::uint64_t frequency = 0;
    std::uint64_t now = 0;
    if (clock.QueryCounterFrequency(frequency) && frequency != 0 && clock.QueryCounter(now)) {
        if (!g_frameTimer.counterRead) {
            g_frameTimer.previousCounter = now;
            g_frameTimer.counterRead = true;
        }
        const double seconds = static_cast<double>(now - g_frameTimer.previousCounter) / static_cast<double>(frequency);
        g_frameTimer.previousCounter = now;
        return static_cast<float>(seconds);
    }
    const std::uint32_t milliseconds = clock.GetMilliseconds();
    const std::uint32_t elapsed = (milliseconds - g_frameTimer.previousMilliseconds) & 0xFFFFu;
    g_frameTimer.previousMilliseconds = milliseconds;
    return static_cast<float>(elapsed) * 0.001f;
}

void ResetFrameTimer() { g_frameTimer = FrameTimerState{}; }

void GetLocalDateTime(std::tm* out)
{
    if (out)
        *out = Platform::GetClock().GetLocalTime();
}

std::int32_t SystemManager::Init()
{
    m_totalTime = 0.0f;
    m_running = true;
    const Platform::CalendarTime now = Platform::GetClock().GetUtcTime();
    // A fresh sequence each run: second x 65536 + millisecond of the UTC time.
    GlobalRandom.Seed(static_cast<std::uint32_t>(now.second) * 65536u + static_cast<std::uint32_t>(now.millisecond));
    // The pump catches interrupts from its making on; made here, an interrupt
    // during a slow set-up still ends the game (a background start ignores
    // the signal otherwise).
    Platform::GetEventPump();
    return 0;
}

void SystemManager::Shutdown() {}

bool SystemManager::Pump(float* dt)
{
    const float frame = GetFrameSeconds();
    if (dt)
        *dt = frame;

    // Always drain the whole queue: messages behind the quit message are
    // still delivered.
    Platform::EventPump& pump = Platform::GetEventPump();
    Platform::Event event;
    while (pump.Poll(event)) {
        Platform::DispatchEvent(event);
        if (event.type == Platform::EventType::Quit)
            Quit();
    }
    Platform::GetClock().Sleep(0);

    m_totalTime += frame;
    m_framesPerSecond = FramesPerSecondOf(frame);
    return m_running;
}
