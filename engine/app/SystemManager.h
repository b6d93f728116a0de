#pragma once

#include <cstdint>
#include <ctime>

// Starts and stops the platform services, measures each frame and drains the
// message queue once per frame.
class SystemManager {
public:
    SystemManager() = default;
    virtual ~SystemManager() = default;

    // Returns the result code of the platform start (always success here).
    virtual std::int32_t Init();
    virtual void Shutdown();
    // Writes the frame time, empties the message queue, returns the running flag.
    virtual bool Pump(float* dt);
    virtual void Quit() { m_running = false; }

    bool IsRunning() const { return m_running; }
    std::int16_t GetFramesPerSecond() const { return m_framesPerSecond; }
    std::int32_t GetQuitRequest() const { return m_quitRequest; }
    void SetQuitRequest(std::int32_t request) { m_quitRequest = request; }
    float GetTotalTime() const { return m_totalTime; }

private:
    bool m_running = true;
    std::int16_t m_framesPerSecond = 60;
    std::int32_t m_quitRequest = 3;
    float m_totalTime = 0.0f;
};

extern SystemManager g_systemManager;

// Seconds since the previous call: the high-resolution counter when there is
// one (0 on the first reading), else the millisecond timer.
float GetFrameSeconds();
// Forgets the previous readings, so the next GetFrameSeconds starts afresh.
void ResetFrameTimer();

// The local date and time of now.
void GetLocalDateTime(std::tm* out);
