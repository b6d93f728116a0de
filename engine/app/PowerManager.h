#pragma once

#include <cstdint>

// One word the frame driver consults: non-zero suspends play like a pause.
class PowerManager {
public:
    virtual ~PowerManager() = default;

    static PowerManager& GetInstance();

    std::uint32_t GetSuspendWord() const { return m_suspend; }
    void SetSuspendWord(std::uint32_t word) { m_suspend = word; }

private:
    std::uint32_t m_suspend = 0;
};
