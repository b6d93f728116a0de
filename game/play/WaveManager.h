#pragma once

// Chooses and steps the waves of fruit and bombs.
class WaveManager {
public:
    static WaveManager& GetInstance()
    {
        static WaveManager instance;
        return instance;
    }

    void Reset(int /*full*/) {}
};
