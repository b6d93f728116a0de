/*
 * Keeps a row's optional text and draws it with the main font at the row's position plus its text
 * offset, clipped to the menu's view if the row has a menu.
 */
#include "game/ui/widgets/ScrollingMenuItem.h"

#include "engine/text/BitmapFont.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/widgets/ScrollingMenu.h"

ScrollingMenuItem::~ScrollingMenuItem()
{
    m_text.reset();
    m_onSelect.Clear();
}

void ScrollingMenuItem::SetText(const char* text)
{
    if (text)
        m_text = text;
    else
        m_text.reset();
}

void ScrollingMenuItem::Render()
{
    if (!m_text || !g_globals.mainFont)
        return;
    const Vector3 at{m_position.x + m_textOffset.x, m_position.y + m_textOffset.y, m_position.z + m_textOffset.z};
    // Filled as left, top, right, bottom around the menu's position: a view of 200 by 100 at the
    // origin gives -100, 50, 100, -50. A row without a menu passes null.
    float clip[4] = {};
    const float* clipArea = nullptr;
    if (m_menu) {
        const Vector3& centre = m_menu->m_position;
        const float halfWidth = m_menu->GetViewWidth() * 0.5f;
        const float halfHeight = m_menu->GetViewHeight() * 0.5f;
        clip[0] = centre.x - halfWidth;
        clip[1] = centre.y + halfHeight;
        clip[2] = centre.x + halfWidth;
        clip[3] = centre.y - halfHeight;
        clipArea = clip;
    }
    g_globals.mainFont->DrawTextEx(Utf8Iterator(m_text->c_str()), at, m_textColour, 30.0f, 15, 1.0f, clipArea, 0.0f,
                                   0.0f, 0.0f);
}
