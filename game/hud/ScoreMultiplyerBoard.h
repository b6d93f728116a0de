#pragma once

#include "game/ui/controls/HUDControl3d.h"

// The board of a power that holds points back: while the power runs it shows
// them in green (the power's effect writes them in and moves the board);
// once the power has run its course the board pays them doubled with a star
// burst and slides away; a power cut short makes it rise and vanish.
class ScoreMultiplyerBoard : public HUDControl3d {
public:
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    void OnBeforeSave() override;

    // The power stopped: the board pays payout (0 for a power cut short)
    // from where it stands now.
    void HandOver(int payout);

    Vector3 m_startPosition;
    bool m_powerRunning = false;  // the power that feeds the board still runs
    int m_deferredPoints = 0;
    int m_pointsToAdd = -1;
    float m_age = 0.0f;
    float m_textScale = 1.0f;

private:
    void Pay();
};
