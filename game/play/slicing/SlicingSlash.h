#pragma once

#include "game/play/blade/SlashEntity.h"

class MissControl;

// The slash as the game runs it: each update it cuts the fruit and bombs its
// newest trail piece crosses, applies the blade powers to what it misses,
// counts and scores combos and throws juice splats.
class SlicingSlash final : public SlashEntity {
public:
    void Update(float dt) override;
    // The slash's cutting segment against a fruit or bomb.
    bool TestHit(const Brimsel::Entity* target) const;
    void PlaySwipeSound();
    // The HUD removed a combo popup; the slash forgets it if it is its own.
    void OnComboPopupClosed(MissControl* popup);

private:
    void TestFruit(float dt);
    void TestBombs(float dt);
    void CountIntoCombo(const Brimsel::Entity& fruit, int kind, int group);
    void ShowComboCount(const Vector3& at);
    void UpdateComboWindow(float comboDt);
    void ScoreCombo();
    void ClearCombo();
    void UpdateColour(float dt);
    void UpdateSwipeSound();
    void ThrowSplats(float dt);
};

// The cached award of the stored best combo; -1 until it is known.
int& BestComboAward();
// The critical colour glow of the blades: the current wave's critical
// factor lies above half the critical chance.
bool IsCriticalWave();
