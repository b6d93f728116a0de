#pragma once

// A random player for long runs of the whole game: swipes, taps and idle
// spells from its own seeded generator, steered across the buttons of the
// screen it is on so that it gets past the menus, and a watch on the screens
// that tells when the game has stopped moving.
#include "tests/game/app/GameDriver.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class MenuButton;

class SoakPlayer {
public:
    struct Counts {
        int roundsStarted = 0;
        std::array<int, 4> roundsByMode{};  // indexed by GameMode
        int gameOvers = 0;
        int dojoVisits = 0;
        int restarts = 0;  // the title's quit taken, and the game started again
    };

    SoakPlayer(GameDriver& driver, std::uint32_t seed);

    // One gesture or idle spell; false when the game could not start again.
    bool Act();

    const Counts& GetCounts() const { return m_counts; }
    // Frames since the screens last changed.
    int FramesUnchanged() const { return m_framesUnchanged; }
    // Where the game is: the screens listed with their states, and the flags.
    std::string DescribeScene() const;

private:
    // The screens on display and their states, in list order.
    using Scene = std::vector<std::uint64_t>;

    void Watch();
    Scene CurrentScene() const;
    bool InPlay() const;
    std::vector<MenuButton*> TouchableButtons() const;
    MenuButton* PickButton();
    void SteerAcross(MenuButton* button);
    void RandomSwipe();
    void RandomTap();
    void Idle(int frames);
    Vector3 RandomPoint(float margin);
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }
    int UniformInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    GameDriver& m_driver;
    std::mt19937 m_random;
    Counts m_counts;
    Scene m_scene;
    int m_framesUnchanged = 0;
    int m_lastFrame = 0;
    float m_lastGameTime = 0.0f;
    bool m_roundPending = false;
    bool m_sawGameOver = false;
    bool m_sawDojo = false;
};
