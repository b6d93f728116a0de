/*
 * Measures a pointer's pixel value from the middle of the screen rectangle and scales it by
 * virtual size over pixel size: pixel 750 of 1000 lands a quarter of the virtual width right of
 * centre.
 */
#include "game/play/input/PointerUnits.h"

#include "engine/render/DisplayManager.h"
#include "game/shared/GameQueries.h"

float LogicalPointerX(float value)
{
    const Brimsel::ScreenRect rect = Brimsel::DisplayManagerPC::Instance().GetScreenRect();
    const auto width = static_cast<float>(rect.right - rect.left);
    return width > 0.0f ? (value - width * 0.5f) * GetVirtualScreenWidth() / width : 0.0f;
}

float LogicalPointerY(float value)
{
    const Brimsel::ScreenRect rect = Brimsel::DisplayManagerPC::Instance().GetScreenRect();
    const auto height = static_cast<float>(rect.bottom - rect.top);
    return height > 0.0f ? -((value - height * 0.5f) * GetVirtualScreenHeight() / height) : 0.0f;
}
