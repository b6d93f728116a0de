/*
 * Scrolls a column of rows by finger and brings it to rest on a row's top edge. Update works in a
 * fixed order: it starts or ends a touch, turns a drag into velocity, moves the scroll, places the
 * rows and finds the selected one, then eases towards a resting offset and drops finished rows. A
 * release after a drag goes through SteerFlick, which scales the coasting; a tap that no row took
 * goes through ChooseTapTarget. m_scroll.y is 0 with the first row at the top and turns negative
 * further down the list.
 */
#include "game/ui/widgets/ScrollingMenu.h"

#include "game/shared/GameQueries.h"
#include "game/shared/TouchQueries.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/widgets/ScrollingMenuItem.h"

#include <cmath>

ScrollingMenu::ScrollingMenu()
{
    const float screenHeight = GetVirtualScreenHeight();
    m_viewWidth = GetVirtualScreenWidth() * 0.5f;
    m_viewHeight = screenHeight;
    m_scrollLimit = screenHeight;
    m_pressRect = MenuRect{-m_viewWidth * 0.5f, screenHeight, m_viewWidth * 0.5f, -screenHeight};
    m_dragRect = m_pressRect;
}

ScrollingMenu::~ScrollingMenu() { DeleteAllItems(); }

// Returns the scroll to the first row and forgets touch and target; the rows, their summed size
// and the view areas are kept.
void ScrollingMenu::Reset()
{
    m_persistent = true;
    m_touchIndex = -1;
    m_scroll = Vector3{};
    m_pressPoint = Vector3{};
    m_pressScroll = Vector3{};
    m_velocity = Vector3{};
    m_velocityScale = 1.0f;
    m_targetIndex = -1;
    m_clipToView = false;
    m_touchedItem = nullptr;
}

ScrollingMenuItem* ScrollingMenu::GetSelectedItem() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= GetItemCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(m_selectedIndex)];
}

void ScrollingMenu::SetViewWidth(float width)
{
    m_viewWidth = width;
    m_pressRect.left = -width * 0.5f;
    m_pressRect.right = width * 0.5f;
    // The drag area is wider than the press area, so a finger may stray sideways without ending
    // the drag: a width of 200 takes presses within 100 of the centre and holds them up to 125.
    m_dragRect.left = -width * 0.5f * 1.25f;
    m_dragRect.right = width * 0.5f * 1.25f;
}

void ScrollingMenu::SetDragBit(bool dragging) const
{
    if (MenuWorld* world = MenuWorld::GetInstance())
        world->SetMenuDragging(dragging);
}

ScrollingMenuItem* ScrollingMenu::AddItem(ScrollingMenuItem* item)
{
    // The sizes are read once, here, so a row needs its height before it is added; a later change
    // reaches m_contentHeight only when RemoveItemAt sums the rows again.
    m_contentWidth += item->GetWidth();
    m_contentHeight += item->GetHeight();
    item->SetMenu(this);
    m_items.push_back(item);
    return item;
}

void ScrollingMenu::DeleteAllItems()
{
    SetDragBit(false);
    for (ScrollingMenuItem* item : m_items) {
        if (!item)
            continue;
        item->Release();
        delete item;
    }
    m_items.clear();
    m_touchedItem = nullptr;
}

void ScrollingMenu::RemoveItemAt(int index)
{
    // A second call for the same row does nothing, because its entry is already null.
    if (index < 0 || index >= GetItemCount() || !m_items[static_cast<std::size_t>(index)])
        return;
    if (index == GetSelectedIndex() && index == GetItemCount() - 1) {
        --m_selectedIndex;
        m_scroll.y -= m_viewHeight;
        m_velocity.y = 0.1f;
    }
    ScrollingMenuItem*& entry = m_items[static_cast<std::size_t>(index)];
    // Forgotten before the delete, or the next Update would call into a row that no longer exists.
    if (m_touchedItem == entry)
        m_touchedItem = nullptr;
    delete entry;
    // The entry stays until the update pass drops it, so indices hold meanwhile.
    entry = nullptr;
    m_contentHeight = 0.0f;
    for (const ScrollingMenuItem* item : m_items) {
        if (item)
            m_contentHeight += item->GetHeight();
    }
}

// The first row in list order that accepts the touch gets it. Null means that a release without a
// drag counts as a tap on the menu itself.
ScrollingMenuItem* ScrollingMenu::FindItemUnderTouch(int touchIndex)
{
    if (!m_rowTouchEnabled)
        return nullptr;
    for (ScrollingMenuItem* item : m_items) {
        if (item && item->OnTouch(touchIndex))
            return item;
    }
    return nullptr;
}

// Update's release branch doesn't run after this, so no row is tapped and no target chosen.
void ScrollingMenu::DropTouch()
{
    m_touchIndex = -1;
    m_dragging = false;
}

int ScrollingMenu::FindTouchIn(int preferred, const MenuRect& area) const
{
    const float vertical = kVerticalBoundsFollowMenuX ? m_position.x : m_position.y;
    return FindTouchInRect(preferred, m_position.x + area.left, m_position.x + area.right, vertical + area.bottom,
                           vertical + area.top);
}

void ScrollingMenu::Render(const Vector3&)
{
    for (ScrollingMenuItem* item : m_items) {
        if (item)
            item->Render();
    }
}

void ScrollingMenu::SteerFlick()
{
    float v = m_velocity.y;
    float travel = 0.0f;
    // Repeats Update's own damping, scaling first and adding afterwards, to foresee where the
    // flick ends. A velocity of 10 travels about 89.6 in all.
    while (std::fabs(v) > 0.05f) {
        v *= 0.9f;
        travel += v;
    }
    if (std::fabs(travel) <= 0.01f)
        return;
    const float landing = m_scroll.y + travel;
    // A flick that would end beyond either end of the list isn't steered; Update pulls the list
    // back instead.
    if (!(landing <= 0.01f && landing >= m_scrollLimit - m_contentHeight + 0.01f))
        return;
    float boundary = 0.0f;
    float best = 0.0f;
    bool found = false;
    float above = 0.0f;
    for (const ScrollingMenuItem* item : m_items) {
        if (!item)
            continue;
        // The scroll at which this row's top edge meets the menu's: with rows 40 high the offers
        // are 0, -40, -80 and so on.
        const float offer = -above;
        if (!found || std::fabs(offer - landing) < best) {
            best = std::fabs(offer - landing);
            boundary = offer;
            found = true;
        }
        above += item->GetHeight();
    }
    // Stretches or shortens the coasting to end on the edge. From -200 with a travel of 89.6 the
    // landing is -110.4, the nearest edge is -120, and the factor is 80 / 89.6, about 0.89.
    m_velocityScale = std::fabs((boundary - m_scroll.y) / travel);
}

void ScrollingMenu::ChooseTapTarget()
{
    m_targetIndex = -1;
    float best = 1000000.0f;
    float top = -m_scroll.y;
    float above = 0.0f;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const ScrollingMenuItem* item = m_items[i];
        if (!item)
            continue;
        const float distance = (m_position.y + top - m_viewHeight * 0.5f) - m_pressPoint.y;
        if (std::fabs(distance) < best) {
            best = std::fabs(distance);
            // A row can be a target only if the content from its top down fills the view. With 300
            // of content and a view of 100, a row with 200 above it qualifies and one with 225
            // above it doesn't.
            m_targetIndex = m_contentHeight - above >= m_viewHeight ? static_cast<int>(i) : -1;
        }
        top -= item->GetHeight();
        above += item->GetHeight();
    }
    m_velocity = Vector3{};
}

void ScrollingMenu::Update(float dt)
{
    m_settled = false;
    if (m_touchIndex == -1) {
        const int touch = FindTouchIn(-1, m_pressRect);
        if (touch >= 0 && GetTouchState(touch) == 2) {
            m_touchedItem = FindItemUnderTouch(touch);
            SetDragBit(true);
            m_targetIndex = -1;
            const TouchPoint& point = GetTouchPoint(touch);
            m_pressPoint = Vector3{point.x, point.y, point.phase};
            m_pressScroll = m_scroll;
            m_touchIndex = touch;
        }
    }
    // Taken after a new press has cleared the target and before a release can set one, so further
    // down it tells a target chosen in this very update from an older one.
    const int targetBefore = m_targetIndex;

    // Any answer other than the held index ends the touch, so sliding out of the drag area counts
    // as a release too.
    if (m_touchIndex != -1 && FindTouchIn(m_touchIndex, m_dragRect) != m_touchIndex) {
        if (m_touchedItem)
            m_touchedItem->OnTap();
        if (m_dragging) {
            SteerFlick();
        } else if (!m_touchedItem) {
            ChooseTapTarget();
            m_velocity = Vector3{};
        }
        SetDragBit(false);
        m_dragging = false;
        m_touchIndex = -1;
        m_touchedItem = nullptr;
    }

    if (m_touchIndex != -1) {
        m_velocityScale = 1.0f;
        const float dy = GetTouchPoint(m_touchIndex).y - m_pressPoint.y;
        // Half the gap to the finger, damped by 0.9 below: a gap of 20 moves the list by 9 in this
        // update.
        m_velocity.y = 0.5f * ((m_pressScroll.y - dy) - m_scroll.y);
        if (m_touchedItem && !m_touchedItem->OnTouch(m_touchIndex))
            m_touchedItem = nullptr;
        if (std::fabs(dy) > 0.001f) {
            // Dragging starts at once, but the row keeps its touch up to 5 units. After a move of
            // 3 the release both taps the row and steers the list.
            if (std::fabs(dy) > 5.0f && m_touchedItem) {
                m_touchedItem->CancelTouch();
                m_touchedItem = nullptr;
            }
            m_dragging = true;
        }
    }

    Vector3::Scale(m_velocity, m_velocity, 0.9f);
    m_scroll.x += m_velocity.x * m_velocityScale;
    m_scroll.y += m_velocity.y * m_velocityScale;
    m_scroll.z += m_velocity.z * m_velocityScale;

    const float screenHeight = GetVirtualScreenHeight();
    const float bandTop = m_clipToView ? m_position.y : screenHeight * 0.5f;
    const float bandBottom = m_clipToView ? m_position.y - m_viewHeight : -screenHeight * 0.5f;
    m_selectedIndex = 0;
    float best = 10000.0f;
    float restOffset = 0.0f;
    ScrollingMenuItem* chosen = nullptr;
    Vector3 top;
    Vector3::Subtract(top, m_position, m_scroll);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        ScrollingMenuItem* item = m_items[i];
        if (!item)
            continue;
        const float height = item->GetHeight();
        const float distance = std::fabs(top.y - m_position.y);
        // Without a target the selected row is the one whose top edge is nearest the menu's; with
        // one it is the target, however far away it still is.
        if (m_targetIndex < 0) {
            if (distance < best) {
                best = distance;
                m_selectedIndex = static_cast<int>(i);
                restOffset = top.y - (m_position.y - m_scroll.y);
            }
        } else if (static_cast<int>(i) == m_targetIndex) {
            best = distance;
            m_selectedIndex = static_cast<int>(i);
            restOffset = top.y - (m_position.y - m_scroll.y);
            chosen = item;
        }
        const float bottom = top.y - height;
        item->SetVisible(bottom <= bandTop && top.y >= bandBottom);
        // A row's position is its middle, while top tracks its upper edge.
        item->SetPosition(Vector3{top.x, top.y - height * 0.5f, top.z});
        top.y = bottom;
    }
    const float diff = restOffset - m_scroll.y;

    if (!m_dragging && std::fabs(diff) < 2.0f && std::fabs(m_velocity.y) < 0.5f) {
        m_settled = true;
        // Fires only in the update that chose the target, and only if that row already rests at
        // the top. A tap on a row further off just scrolls it there.
        if (targetBefore == -1 && chosen)
            chosen->m_onSelect.Invoke(chosen);
    }

    const float bottomEnd = m_viewHeight - m_contentHeight;
    // Past the first row the overshoot shrinks by a quarter per update, 40 to 30 for instance;
    // past the end a quarter of the gap is closed. A chosen target skips both and is approached by
    // the easing below.
    if (m_scroll.y > 0.0f && m_targetIndex < 0) {
        m_scroll.y *= 0.75f;
        Vector3::Scale(m_velocity, m_velocity, 0.9f);
    } else if (m_scroll.y < bottomEnd && m_targetIndex < 0) {
        m_scroll.y += 0.25f * (bottomEnd - m_scroll.y);
        Vector3::Scale(m_velocity, m_velocity, 0.9f);
    } else if (m_touchIndex == -1 && std::fabs(m_velocity.y) <= 0.1f) {
        m_scroll.y += 0.1f * diff;
    }

    // Runs last, so the indices used above still match the list. An erased entry's successor moves
    // into its place, so i stays put.
    for (std::size_t i = 0; i < m_items.size();) {
        ScrollingMenuItem* item = m_items[i];
        if (item && item->Update(dt))
            ++i;
        else
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
