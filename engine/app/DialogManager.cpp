/*
 * Builds message dialogs with up to three buttons and queues them so that they appear in turn.
 * Each Show variant calls the one with a button fewer, passing push as false, then adds its own
 * button and queues the finished dialog itself. A null result therefore means either that no
 * dialog was made or that it went into the queue.
 */
#include "engine/app/DialogManager.h"

#include <algorithm>

namespace Brimsel {

DialogManager& DialogManager::GetInstance()
{
    static DialogManager instance;
    return instance;
}

Dialog* DialogManager::Show(const char* title, const char* text, bool push)
{
    // CreateDialog is virtual and gives null in this class, so the rest runs only when a derived
    // class supplies a dialog.
    Dialog* dialog = CreateDialog();
    if (!dialog)
        return nullptr;
    dialog->Init(title, text);
    if (push) {
        Push(dialog);
        return nullptr;
    }
    return dialog;
}

Dialog* DialogManager::ShowWithOneButton(const char* title, const char* text, const char* label,
                                         Delegate0<void> callback, bool push)
{
    // Passing false keeps the dialog out of the queue until its button is on it; Push may show it
    // at once.
    Dialog* dialog = Show(title, text, false);
    if (dialog) {
        dialog->AddButton(label, callback);
        if (push)
            Push(dialog);
    }
    callback.Clear();
    return dialog && !push ? dialog : nullptr;
}

Dialog* DialogManager::ShowWithTwoButtons(const char* title, const char* text, const char* label1,
                                          Delegate0<void> callback1, const char* label2, Delegate0<void> callback2,
                                          bool push)
{
    Dialog* dialog = ShowWithOneButton(title, text, label1, callback1, false);
    if (dialog) {
        dialog->AddButton(label2, callback2);
        if (push)
            Push(dialog);
    }
    callback1.Clear();
    callback2.Clear();
    return dialog && !push ? dialog : nullptr;
}

Dialog* DialogManager::ShowWithThreeButtons(const char* title, const char* text, const char* label1,
                                            Delegate0<void> callback1, const char* label2, Delegate0<void> callback2,
                                            const char* label3, Delegate0<void> callback3, bool push)
{
    Dialog* dialog = ShowWithTwoButtons(title, text, label1, callback1, label2, callback2, false);
    if (dialog) {
        dialog->AddButton(label3, callback3);
        if (push)
            Push(dialog);
    }
    callback1.Clear();
    callback2.Clear();
    callback3.Clear();
    return dialog && !push ? dialog : nullptr;
}

void DialogManager::Push(Dialog* dialog)
{
    if (!dialog)
        return;
    // Only a dialog entering an empty queue is shown now; later ones wait until Remove brings them
    // to the front.
    if (m_queue.empty())
        dialog->Show();
    m_queue.push_back(dialog);
}

void DialogManager::Remove(Dialog* dialog)
{
    // The size tells whether the dialog was queued at all. Removing an unknown one changes nothing
    // and shows nothing. The dialog is not deleted here.
    const std::size_t before = m_queue.size();
    m_queue.remove(dialog);
    if (m_queue.size() != before && !m_queue.empty())
        m_queue.front()->Show();
}

}  // namespace Brimsel
