/*
 * Holds the services pointer that screens call through, with an inert object as fallback when none
 * is installed.
 */
#include "game/menus/shared/ScreenServices.h"

namespace {

ScreenServices* s_installed = nullptr;

}  // namespace

ScreenServices& ScreenServices::GetInstance()
{
    static ScreenServices inert;
    return s_installed ? *s_installed : inert;
}

void ScreenServices::SetInstance(ScreenServices* services) { s_installed = services; }
