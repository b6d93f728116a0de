/*
 * Reacts to a slice and to the removal of a record's button. OnClick halts both fruit halves and
 * marks the record; on removal a marked record sends its fruit falling.
 */
#include "game/ui/screens/ScreenButton.h"

#include "game/shared/GameQueries.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"

void ScreenButton::OnClick()
{
    if (!m_button || !m_button->m_ownedEntity)
        return;
    MenuEntity& entity = *m_button->m_ownedEntity;
    // Both halves start from one spot.
    entity.SecondHalfPosition() = entity.Position();
    entity.Velocity() = Vector3{};
    entity.SecondHalfVelocity() = Vector3{};
    entity.Acceleration() = Vector3{};
    m_clicked = true;
}

void ScreenButton::OnButtonRemoved(HUDControl* control)
{
    if (!m_button || control != m_button)
        return;
    if (m_clicked && m_button->m_ownedEntity) {
        // The fruit leaves the play area downwards.
        MenuEntity& entity = *m_button->m_ownedEntity;
        const float below = -GetVirtualScreenWidth();
        entity.Position().y = below;
        entity.SecondHalfPosition().y = below;
        entity.Acceleration() = Vector3{0.0f, -1.0f, 0.0f};
        entity.Velocity().y = -10.0f;
        entity.SecondHalfVelocity().y = -10.0f;
    }
    m_onRemoved.Invoke(control);
    // Cleared last, so m_onRemoved handlers can still read it; afterwards the screen may show the
    // button again.
    m_button = nullptr;
}
