#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "game/shared/GameMode.h"

#include <cstdint>

class ControlList;
class FruitCamera;
class SaveData;
class SystemSettings;
class MainScreen;
class GameOverScreen;
class TutorialControl;
class TimeControl;
class SoundEffectPool;
namespace Brimsel {
class BitmapFont;
}

// One touch contact in logical units (centre origin, y up).
struct TouchPoint {
    float x = 0.0f;
    float y = 0.0f;
    float phase = -1.0f;  // 2 pressed this frame, 1 held, 0 released this frame, -1 idle
};

constexpr int kTouchPointCount = 16;

// The game's shared play state, read and written directly by every subsystem.
struct GameGlobals {
    std::uint8_t stateIndex = 0;
    bool paused = false;
    std::uint8_t language = 0;
    std::int32_t gameMode = GameMode::CLASSIC;
    bool menuMode = false;
    bool roundStartPending = false;
    float roundStartDelay = 0.0f;
    float menuSlide = 0.0f;
    float bombCountdown = 0.0f;
    std::uint8_t misses = 0;
    std::int32_t score = 0;
    bool hasDropped = false;
    std::int32_t coins = 0;
    std::int32_t coinsTotal = 0;
    std::int32_t levelStartCoins = 0;
    float screenFlashTimer = 0.0f;
    std::int32_t criticalCounter = 0;
    bool destroyingControls = false;
    bool fastForward = false;
    float frameTime = 0.0f;
    ControlList* controlList = nullptr;
    bool soundOn = false;
    bool musicOn = false;
    FruitCamera* camera = nullptr;
    SaveData* saveData = nullptr;
    SystemSettings* systemSettings = nullptr;
    Brimsel::BitmapFont* mainFont = nullptr;
    Brimsel::BitmapFont* numbersFont = nullptr;
    Brimsel::BitmapFont* silverNumbersFont = nullptr;
    Brimsel::BitmapFont* arcadeResultsFont = nullptr;
    Brimsel::BitmapFont* blueNumbersFont = nullptr;
    bool reseedOnResume = false;
    float bombSize = 0.0f;
    float bombCollision = 0.0f;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    bool pointerPressed = false;
    bool pointerReleased = false;
    bool pointerDown = false;
    TouchPoint touchPoints[kTouchPointCount] = {};
    MainScreen* mainScreen = nullptr;
    GameOverScreen* gameOverScreen = nullptr;
    TutorialControl* tutorialControl = nullptr;
    std::int32_t allPointsCopy = 0;
    // The label of every screen's back bomb, loaded once by the set-up.
    Brimsel::SmartPtr<Brimsel::Texture> backIconTexture;
    TimeControl* timeControl = nullptr;
    SoundEffectPool* soundEffectPool = nullptr;
    std::int32_t elapsedMilliseconds = 0;
    bool p2pSessionActive = false;
    bool upsideDown = false;
    float gameTime = 0.0f;
    bool backRequested = false;
};

extern GameGlobals g_globals;

// Every field back to zero, false or null, as at the start of Game::Init.
void ClearGameGlobals();
