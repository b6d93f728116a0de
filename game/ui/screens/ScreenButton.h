#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Vector.h"
#include "game/ui/controls/HUDControl3d.h"

class HUDControl;
class MenuButton;
class ScreenButton;

using ShowWhenDelegate = Brimsel::Delegate1<bool, float>;
using HideWhenDelegate = Brimsel::Delegate3<bool, MenuButton*, float, ScreenButton*>;

// A fruit button a screen declares: when it is to appear and when to go.
// Its button's handlers are bound to the record's address, so records live
// in a list that never moves them.
class ScreenButton {
public:
    void OnClick();
    void OnButtonRemoved(HUDControl* control);

    int m_fruitType = -1;
    MenuButton* m_button = nullptr;  // owned by the control list
    TextureRef m_texture;
    ShowWhenDelegate m_showWhen;
    HideWhenDelegate m_hideWhen;
    Brimsel::Delegate0<void> m_onClick;
    Brimsel::Delegate1<void, HUDControl*> m_onRemoved;
    Vector3 m_position;
    Vector3 m_size;
    float m_scale = 1.0f;
    Vector3 m_spin;
    bool m_clicked = false;
};
