#pragma once

// The one game state the frame driver runs for the whole program.
namespace GameState {

void Init(int unused);
void Update(float dt, bool active);
void Draw(float time, bool draw);
void Exit();

}  // namespace GameState

// Statics shared by the game state's update, draw and round flow.
struct GameStateVariables {
    bool saveInProgress = false;
    bool resumeRequested = false;
};

extern GameStateVariables g_gameState;
