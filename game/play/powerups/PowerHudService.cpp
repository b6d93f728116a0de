/*
 * Keeps the global pointer to the HUD service in use. By default both displays are plain controls,
 * and handing one over just requests its removal, ignoring payout and keepTime.
 */
#include "game/play/powerups/PowerHudService.h"

#include "game/ui/controls/HUDControl3d.h"

namespace {

PowerHudService g_defaultService;
PowerHudService* g_service = &g_defaultService;

}  // namespace

HUDControl3d* PowerHudService::CreateScoreBoard(PowerUp* /*owner*/) { return new HUDControl3d; }

HUDControl3d* PowerHudService::CreateTimeSinkDisplay(PowerUp* /*owner*/) { return new HUDControl3d; }

void PowerHudService::HandOverScoreBoard(HUDControl3d* board, int /*payout*/) { board->m_removeRequested = true; }

void PowerHudService::HandOverTimeSinkDisplay(HUDControl3d* display, bool /*keepTime*/)
{
    display->m_removeRequested = true;
}

PowerHudService& GetPowerHudService() { return *g_service; }

// The service is not owned: the one replaced is not deleted, and the new one has to outlive its
// use.
void SetPowerHudService(PowerHudService* service) { g_service = service != nullptr ? service : &g_defaultService; }
