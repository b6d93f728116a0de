#pragma once

#include "engine/core/Delegate.h"

#include <list>

namespace Brimsel {

// A modal message dialog of the platform: a title, a text and buttons.
class Dialog {
public:
    virtual ~Dialog() = default;
    virtual void Init(const char* title, const char* text) = 0;
    virtual void AddButton(const char* label, Delegate0<void> callback) = 0;
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Show() = 0;
};

// Shows dialogs one at a time in the order they were pushed. This platform
// has no dialog class, so CreateDialog makes none and every request returns
// without a dialog; callbacks handed in are dropped unrun.
class DialogManager {
public:
    static DialogManager& GetInstance();

    DialogManager() = default;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;
    virtual ~DialogManager() = default;

    virtual Dialog* CreateDialog() { return nullptr; }
    virtual Dialog* ShowWithThreeButtons(const char* title, const char* text, const char* label1,
                                         Delegate0<void> callback1, const char* label2, Delegate0<void> callback2,
                                         const char* label3, Delegate0<void> callback3, bool push);
    virtual Dialog* ShowWithTwoButtons(const char* title, const char* text, const char* label1,
                                       Delegate0<void> callback1, const char* label2, Delegate0<void> callback2,
                                       bool push);
    virtual Dialog* ShowWithOneButton(const char* title, const char* text, const char* label, Delegate0<void> callback,
                                      bool push);
    virtual Dialog* Show(const char* title, const char* text, bool push);
    // Queues a dialog (not owned); the first in the queue is the one shown.
    virtual void Push(Dialog* dialog);
    // Takes every entry of the dialog out of the queue and shows the next.
    virtual void Remove(Dialog* dialog);

    std::size_t QueuedCount() const { return m_queue.size(); }

private:
    std::list<Dialog*> m_queue;
};

}  // namespace Brimsel
