/*
 * Checks the dialog manager without a dialog class and with one that records its calls.
 * RecordingDialog keeps labels, callbacks and a count of shows instead of drawing anything.
 * ManagerWithDialogs makes such dialogs and stores them in creation order, so the queue test can
 * look them up by index and follow their counts through pushes and removals.
 */
#include "engine/app/DialogManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Outlives a single test, so the test that reads it sets it to zero first.
int g_callbackRuns = 0;
void Callback() { ++g_callbackRuns; }

class RecordingDialog final : public Brimsel::Dialog {
public:
    void Init(const char* title, const char*) override { name = title; }
    void AddButton(const char* label, Brimsel::Delegate0<void> callback) override
    {
        labels.push_back(label);
        callbacks.push_back(callback);
    }
    void Show() override { ++shown; }

    std::string name;
    std::vector<std::string> labels;
    std::vector<Brimsel::Delegate0<void>> callbacks;
    int shown = 0;
};

// A manager with a dialog class, as a platform with dialogs would have.
class ManagerWithDialogs final : public Brimsel::DialogManager {
public:
    Brimsel::Dialog* CreateDialog() override
    {
        // The manager owns the dialog. The raw pointer stays valid as the vector grows, since only
        // the unique_ptr moves.
        made.push_back(std::make_unique<RecordingDialog>());
        return made.back().get();
    }
    std::vector<std::unique_ptr<RecordingDialog>> made;
};

TEST(DialogManager, WithoutADialogClassNothingIsShownAndNoCallbackRuns)
{
    g_callbackRuns = 0;
    Brimsel::DialogManager& manager = Brimsel::DialogManager::GetInstance();
    const Brimsel::Delegate0<void> cb(&Callback);
    EXPECT_EQ(manager.Show("t", "x", false), nullptr);
    EXPECT_EQ(manager.ShowWithOneButton("t", "x", "a", cb, false), nullptr);
    EXPECT_EQ(manager.ShowWithTwoButtons("t", "x", "a", cb, "b", cb, true), nullptr);
    EXPECT_EQ(manager.ShowWithThreeButtons("t", "x", "a", cb, "b", cb, "c", cb, false), nullptr);
    // Null must be accepted by both calls and leave the queue empty.
    manager.Push(nullptr);
    manager.Remove(nullptr);
    EXPECT_EQ(manager.QueuedCount(), 0u);
    EXPECT_EQ(g_callbackRuns, 0);
}

TEST(DialogManager, QueueShowsOneDialogAtATimeInPushOrder)
{
    ManagerWithDialogs manager;
    const Brimsel::Delegate0<void> cb(&Callback);
    // With false as the last argument the dialog is returned and stays out of the queue; with
    // true, as for B below, it is queued and null comes back.
    Brimsel::Dialog* a = manager.ShowWithThreeButtons("A", "x", "1", cb, "2", cb, "3", cb, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager.made[0]->labels, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(manager.ShowWithOneButton("B", "x", "ok", cb, true), nullptr) << "a pushed dialog is queued";
    RecordingDialog* b = manager.made[1].get();
    EXPECT_EQ(b->shown, 1) << "the first in the queue shows at once";

    // B is still in front, so A must wait unshown, now with two entries.
    manager.Push(a);
    manager.Push(a);
    EXPECT_EQ(manager.made[0]->shown, 0);
    // Taking out the front dialog must show the next one, so A's count goes from 0 to 1.
    manager.Remove(b);
    EXPECT_EQ(manager.made[0]->shown, 1);
    manager.Remove(a);
    EXPECT_EQ(manager.QueuedCount(), 0u) << "one Remove takes out both entries";
    // Removing a dialog that is no longer queued must change nothing.
    manager.Remove(a);
    EXPECT_EQ(manager.made[0]->shown, 1);
}

}  // namespace
