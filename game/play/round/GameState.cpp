#include "game/play/round/GameState.h"

GameStateVariables g_gameState;

namespace GameState {

void Init(int) {}
void Update(float, bool) {}
void Draw(float, bool) {}
void Exit() {}

}  // namespace GameState
