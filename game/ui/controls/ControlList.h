#pragma once

// The single owner of every on-screen control.
class ControlList {
public:
    void CloseAll() {}
    void NotifyBeforeSave() {}
    void ResetScrollingMenus() {}
};
