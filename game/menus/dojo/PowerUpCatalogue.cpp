/*
 * Keeps the one current catalogue, null until set; the pointer is never deleted here.
 */
#include "game/menus/dojo/PowerUpCatalogue.h"

namespace {

PowerUpCatalogue* g_catalogue = nullptr;

}  // namespace

PowerUpCatalogue* PowerUpCatalogue::GetInstance() { return g_catalogue; }

void PowerUpCatalogue::SetInstance(PowerUpCatalogue* catalogue) { g_catalogue = catalogue; }
