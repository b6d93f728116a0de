/*
 * Carries power-up effects to the HUD. Clock calls go to the current time control and do nothing
 * when there is none. The board and the time display are created here, fed while the power runs,
 * and handed over with the final result when it ends.
 */
#include "game/hud/HudPowerService.h"

#include "game/hud/ScoreMultiplyerBoard.h"
#include "game/hud/TimeControl.h"
#include "game/hud/TimeSinkControl.h"
#include "game/play/services/PlayServices.h"
#include "game/shared/GameGlobals.h"

void HudPowerService::AddModeTime(float seconds)
{
    if (g_globals.timeControl != nullptr)
        g_globals.timeControl->m_timeLeft += seconds;
}

void HudPowerService::ResetModeTimer()
{
    if (g_globals.timeControl != nullptr)
        g_globals.timeControl->Reset();
}

bool HudPowerService::ReequipBlade() { return GetProgressService().ReequipBlade(); }

// The new board is not added to a control list here, so the caller has to take charge of it. The
// running flag is set before anyone else sees the board.
HUDControl3d* HudPowerService::CreateScoreBoard(PowerUp* /*owner*/)
{
    auto* board = new ScoreMultiplyerBoard;
    board->m_powerRunning = true;
    return board;
}

HUDControl3d* HudPowerService::CreateTimeSinkDisplay(PowerUp* /*owner*/)
{
    auto* display = new TimeSinkControl;
    display->m_powerRunning = true;
    return display;
}

// Only the controls made above come back here, but a control of another
// service (installed mid-power) is left alone rather than misread.
void HudPowerService::ShowWithheldPoints(HUDControl3d* board, int points)
{
    if (auto* shown = dynamic_cast<ScoreMultiplyerBoard*>(board))
        shown->m_deferredPoints = points;
}

void HudPowerService::ShowBonusTime(HUDControl3d* display, float seconds, bool doubled)
{
    if (auto* shown = dynamic_cast<TimeSinkControl*>(display)) {
        shown->m_bonusTime = seconds;
        // Once doubled, the display stays doubled, even if later calls pass false.
        shown->m_doubled = shown->m_doubled || doubled;
    }
}

// A null board or one of another type fails the cast and goes to the base class, so every
// hand-over is dealt with by one of the two.
void HudPowerService::HandOverScoreBoard(HUDControl3d* board, int payout)
{
    if (auto* shown = dynamic_cast<ScoreMultiplyerBoard*>(board))
        shown->HandOver(payout);
    else
        PowerHudService::HandOverScoreBoard(board, payout);
}

void HudPowerService::HandOverTimeSinkDisplay(HUDControl3d* display, bool keepTime)
{
    if (auto* shown = dynamic_cast<TimeSinkControl*>(display))
        shown->HandOver(keepTime);
    else
        PowerHudService::HandOverTimeSinkDisplay(display, keepTime);
}
