#pragma once

#include "engine/core/Colour.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

#include <cstdint>

namespace Brimsel {
class BrimselSoundPC;
}

// The one game state the frame driver runs for the whole program.
namespace GameState {

void Init(int unused);
void Update(float dt, bool active);
void Draw(float time, bool draw);
void Exit();

}  // namespace GameState

// Statics shared by the game state's update, draw and round flow.
struct GameStateVariables {
    bool initialised = false;
    float logoTimer = 1.5f;
    Brimsel::SmartPtr<Brimsel::Texture> logoTexture;
    Brimsel::SmartPtr<Brimsel::Texture> flashTexture;
    Vector3 bombFlashCentre;
    Colour screenFlashColour{0xffffffffu};
    float speedFactor = 1.0f;
    float particleTimeScale = 1.0f;
    float musicLevel = 0.0f;  // below 0 the menu music plays, above 0 the game music
    std::int32_t currentMusic = 0;  // 0 none, -1 "Music-menu", 1 "background"
    Brimsel::BrimselSoundPC* fuseCue = nullptr;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    bool flashOnly = false;  // the bomb countdown ends no round
    bool saveInProgress = false;
    bool resumeRequested = false;
    bool roundCuesPreloaded = false;
    bool arcadeCuesPreloaded = false;
    float roundCuesDelay = 0.33f;
    float arcadeCuesDelay = 0.33f;
};

extern GameStateVariables g_gameState;

// Where the first frames take the maker's logo from (the game object's copy).
using LogoSource = Brimsel::SmartPtr<Brimsel::Texture> (*)();
void SetLogoSource(LogoSource source);

// Frame-update helpers of the game state.
void UpdateGameMusic(float dt);
void UpdateBombCountdown(float previousCountdown);
void ShrinkPlayfieldEntities();
bool IsSingleTouchTap();
bool IsBombFlashInSecondHalf();
void PreloadRoundCues();
void PreloadArcadeCues();
