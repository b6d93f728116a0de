#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Vector.h"

#include <optional>
#include <string>

class ScrollingMenu;
class ScrollingMenuItem;

using MenuItemDelegate = Brimsel::Delegate1<void, ScrollingMenuItem*>;

// One row of a scrolling menu; the shop, achievement and score rows derive
// from it.
class ScrollingMenuItem {
public:
    ScrollingMenuItem() = default;
    virtual ~ScrollingMenuItem();
    ScrollingMenuItem(const ScrollingMenuItem&) = delete;
    ScrollingMenuItem& operator=(const ScrollingMenuItem&) = delete;

    virtual float GetHeight() const { return m_height; }
    virtual float GetWidth() const { return m_width; }
    virtual void SetHeight(float height) { m_height = height; }
    virtual void SetWidth(float width) { m_width = width; }
    virtual void SetPosition(Vector3 position) { m_position = position; }
    virtual void Release() { m_text.reset(); }
    virtual void SetMenu(ScrollingMenu* menu) { m_menu = menu; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    // False drops the row from the menu.
    virtual bool Update(float /*dt*/) { return true; }
    // A null text clears it.
    virtual void SetText(const char* text);
    virtual void Render();
    virtual void CancelTouch() {}
    // True when the row takes the touch for itself.
    virtual bool OnTouch(int /*touchIndex*/) { return false; }
    virtual void OnTap() {}

    void SetSelectHandler(const MenuItemDelegate& handler) { m_onSelect = handler; }

    Vector3 m_position;
    ScrollingMenu* m_menu = nullptr;
    Colour m_textColour{0xFFFFFFFFu};
    Vector3 m_textOffset;
    float m_height = 25.0f;
    float m_width = 0.0f;
    bool m_visible = false;
    MenuItemDelegate m_onSelect;
    std::optional<std::string> m_text;
};
