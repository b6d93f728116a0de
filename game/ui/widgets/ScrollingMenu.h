#pragma once

#include "game/ui/controls/HUDControl.h"

#include <vector>

class ScrollingMenuItem;

// An area relative to the menu's position; top is the larger y.
struct MenuRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// A vertical list of rows dragged with one finger: on release it coasts and
// comes to rest with a row's top edge on the menu's top edge (its
// position); a tap scrolls a row there, and a tap on the row resting there
// chooses it. All rates are per update, not per second.
class ScrollingMenu : public HUDControl {
public:
    // The menu tests the vertical bounds of its press and drag areas
    // against its x coordinate, not its y: menus placed off the vertical
    // centre line rely on exactly this, so it is kept.
    static constexpr bool kVerticalBoundsFollowMenuX = true;

    ScrollingMenu();
    ~ScrollingMenu() override;

    void Init() override { Reset(); }
    void Release() override { DeleteAllItems(); }
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_SCROLLING_MENU; }

    // Null while the menu holds no row there.
    virtual ScrollingMenuItem* GetSelectedItem() const;
    virtual int GetSelectedIndex() const { return m_selectedIndex; }
    virtual float GetViewHeight() const { return m_viewHeight; }
    virtual float GetViewWidth() const { return m_viewWidth; }
    virtual void SetViewHeight(float height) { m_viewHeight = height; }
    virtual void SetViewWidth(float width);
    virtual void SetScrollLimit(float limit) { m_scrollLimit = limit; }
    virtual float GetScrollLimit() const { return m_scrollLimit; }

    // The menu owns the row from now on.
    ScrollingMenuItem* AddItem(ScrollingMenuItem* item);
    void DeleteAllItems();
    // Deletes the row; its entry leaves the list in the update pass.
    void RemoveItemAt(int index);
    ScrollingMenuItem* FindItemUnderTouch(int touchIndex);
    // The menu lets go of its touch (the window lost the focus).
    void DropTouch();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }

    int m_touchIndex = -1;
    Vector3 m_pressPoint;
    Vector3 m_pressScroll;
    Vector3 m_velocity;
    float m_scrollLimit = 0.0f;
    float m_viewHeight = 0.0f;
    float m_viewWidth = 0.0f;
    float m_contentHeight = 0.0f;
    float m_contentWidth = 0.0f;
    std::vector<ScrollingMenuItem*> m_items;
    int m_selectedIndex = 0;
    int m_targetIndex = -1;
    float m_velocityScale = 1.0f;
    bool m_dragging = false;
    bool m_settled = false;
    bool m_rowTouchEnabled = true;
    ScrollingMenuItem* m_touchedItem = nullptr;
    bool m_clipToView = false;
    Vector3 m_scroll;
    MenuRect m_pressRect;
    MenuRect m_dragRect;

private:
    int FindTouchIn(int preferred, const MenuRect& area) const;
    void SteerFlick();
    void ChooseTapTarget();
    void SetDragBit(bool dragging) const;
};
