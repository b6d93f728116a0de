#pragma once

#include "engine/core/Colour.h"

#include <cstdint>

// The round's phases: the title menu, the short start of a round, play, the
// pause, a bomb hit with its countdown, the game-over screen and the saved
// round restored at the next start.

void StartRound();
void BeginNewGame();
void ResetRound();
// Unless forced, only while a round is being played.
void PauseGame(bool force);
void StartBombFlash(float x, float y, float z);
void BombHit(float x, float y, float z);
void StartScreenFlash(float x, float y, float z, Colour colour);
void ScatterFruitAndBombs();
void ClearPlayfield();
void KillAllBlasts();
void GameOver(std::int32_t reason, float delay);
void RestoreRoundState(std::int32_t gameOverState, float gameOverTime, float menuSlide, float countdown);
// Writes the items, the save record (with the round in progress when
// withSession) and the settings, each file whole or not at all. False when
// any of them could not be written.
bool SaveGame(bool withSession);

// The version text the save record is stamped with (the game's own).
void SetSaveVersion(const char* version);

// The round flow answers the fruit and bombs (installed by the set-up).
void InstallRoundFlowService(bool install);
