/*
 * Supplies the base close request and the anchored screen position, computed afresh on each call.
 */
#include "game/ui/controls/HUDControl.h"

#include "game/shared/GameQueries.h"

HUDControl::HUDControl() = default;

HUDControl::~HUDControl() = default;

bool HUDControl::RequestClose()
{
    if (m_locked)
        return false;
    // Without this, ControlList::Update would drop the control but not delete it.
    m_persistent = false;
    m_removeRequested = true;
    return true;
}

Vector3 HUDControl::GetScreenPosition() const
{
    return Vector3{m_position.x + m_anchor.x * GetVirtualScreenWidth(),
                   m_position.y + m_anchor.y * GetVirtualScreenHeight(), m_position.z};
}
