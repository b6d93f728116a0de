/*
 * Checks how the list updates, draws, removes and destroys its controls, mostly by comparing a log
 * of calls. The logged control writes a line when it is updated, drawn, told of its removal or
 * deleted, so the log gives the order as well as the events. Tests plug in handlers that change
 * the list in the middle of a pass, where the order of steps matters most. Some removals leave the
 * control alive, and then the test owns it again.
 */
#include "game/ui/controls/ControlList.h"

#include "game/shared/GameGlobals.h"
#include "game/ui/controls/HUDControl3d.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A control that logs what the list does to it.
class LoggedControl : public HUDControl {
public:
    LoggedControl(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log)
    {
        // The control listens to its own removal, so a notice from the list lands in the same log
        // as the other calls.
        m_onRemoved = ControlRemovedDelegate::Callee<LoggedControl>(this, &LoggedControl::Removed).ToDelegate();
    }
    // Deletion is visible only through this line, and the log must therefore outlive the control.
    ~LoggedControl() override { m_log.push_back("delete " + m_name); }

    void Update(float) override
    {
        m_log.push_back("update " + m_name);
        if (onUpdate)
            onUpdate();
    }
    void DrawBack(const Vector3& tint, int bit) override
    {
        m_log.push_back("back " + m_name + " " + std::to_string(bit) + " " + std::to_string(tint.x));
    }
    void Draw(const Vector3&, int bit) override { m_log.push_back("draw " + m_name + " " + std::to_string(bit)); }

    std::function<void()> onUpdate;
    std::function<void()> onRemoved;

private:
    void Removed(HUDControl* control)
    {
        m_log.push_back("removed " + m_name + (control == this ? "" : " (wrong control)"));
        // Runs inside the removal notice, while this control still exists and before the list
        // deletes it.
        if (onRemoved)
            onRemoved();
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

class ControlListTest : public ::testing::Test {
protected:
    // The list takes over the control, so the returned pointer is good only until the list deletes
    // it.
    LoggedControl* Make(const std::string& name)
    {
        auto* control = new LoggedControl(name, log);
        scope.List().Add(control);
        return control;
    }

    // Declared before the scope, so it is destroyed after it, and controls that go with the scope
    // can still write their last line.
    std::vector<std::string> log;
    ListScope scope;
};

TEST_F(ControlListTest, RemovalDuringTheUpdatePass)
{
    LoggedControl* a = Make("a");
    LoggedControl* b = Make("b");
    LoggedControl* c = Make("c");
    // a asks for its own removal in its update; b is hidden yet marked; c
    // stays.
    a->onUpdate = [a] { a->m_removeRequested = true; };
    b->m_visible = false;
    b->m_removeRequested = true;
    scope.List().Update(kFrame);
    // Each removal follows straight after the control's own turn, before the next update. Hidden b
    // gets no update, but its mark is still honoured.
    EXPECT_EQ(log,
              (std::vector<std::string>{"update a", "removed a", "delete a", "removed b", "delete b", "update c"}));
    EXPECT_EQ(scope.List().GetCount(), 1u);
    EXPECT_TRUE(scope.List().Contains(c));
}

TEST_F(ControlListTest, PersistentControlsAreUnlinkedNotDeletedAndCanComeBack)
{
    LoggedControl* keeper = Make("keeper");
    keeper->m_persistent = true;
    keeper->m_removeRequested = true;
    scope.List().Update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"update keeper", "removed keeper"}));
    EXPECT_EQ(scope.List().GetCount(), 0u);

    // The mark stays set after a removal, so without this the next pass would take the control out
    // again.
    keeper->m_removeRequested = false;
    scope.List().Add(keeper);
    scope.List().Update(kFrame);
    EXPECT_EQ(log.back(), "update keeper");
    // DestroyAll leaves it alive outside the list, unnotified.
    log.clear();
    scope.List().DestroyAll();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scope.List().GetCount(), 0u);
    // Nothing in the list refers to it any more, so the test must delete it.
    delete keeper;
}

TEST_F(ControlListTest, HandlersThatAddOrRemoveControlsDuringThePass)
{
    LoggedControl* first = Make("first");
    LoggedControl* second = Make("second");
    Make("third");
    // first's update adds a control, which this same pass reaches; first's
    // removal handler takes the next node out (not deleting it).
    first->onUpdate = [this, first] {
        Make("added");
        first->m_removeRequested = true;
    };
    // The pass must look up its next control only after this handler has run. A neighbour fetched
    // earlier would be second, which has just left the list.
    first->onRemoved = [this, second] { scope.List().Remove(second); };
    scope.List().Update(kFrame);
    EXPECT_EQ(
        log,
        (std::vector<std::string>{"update first", "removed first", "delete first", "update third", "update added"}));
    // These are third and added. Remove gave second neither a notice nor a deletion, so its name
    // is absent from the log.
    EXPECT_EQ(scope.List().GetCount(), 2u);
    EXPECT_FALSE(scope.List().Contains(second));
    delete second;
}

TEST_F(ControlListTest, AControlListedTwiceIsDeletedOnce)
{
    LoggedControl* twice = Make("twice");
    scope.List().Add(twice);
    scope.List().Update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"update twice", "update twice"}));
    twice->m_removeRequested = true;
    log.clear();
    scope.List().Update(kFrame);
    // The first entry's turn deletes the control, so the second entry must leave the list too,
    // without another call on it.
    EXPECT_EQ(log, (std::vector<std::string>{"update twice", "removed twice", "delete twice"}));
    EXPECT_EQ(scope.List().GetCount(), 0u);

    // DestroyAll meets the same control twice and deletes it once.
    LoggedControl* again = Make("again");
    scope.List().Add(again);
    log.clear();
    scope.List().DestroyAll();
    EXPECT_EQ(log, (std::vector<std::string>{"removed again", "delete again"}));
}

TEST_F(ControlListTest, DestroyAllFlagsItsRunAndToleratesHandlersThatRemoveOthers)
{
    LoggedControl* a = Make("a");
    LoggedControl* b = Make("b");
    bool flaggedDuring = false;
    a->onRemoved = [&] {
        // The flag is copied here because it is already cleared again by the time DestroyAll
        // returns.
        flaggedDuring = g_globals.destroyingControls;
        // A screen tearing down its children while all are destroyed.
        b->m_removeRequested = true;
    };
    scope.List().DestroyAll();
    EXPECT_TRUE(flaggedDuring);
    EXPECT_FALSE(g_globals.destroyingControls);
    // Marking b in a's handler must not get it removed twice: it has one notice and one deletion,
    // like a.
    EXPECT_EQ(log, (std::vector<std::string>{"removed a", "delete a", "removed b", "delete b"}));
    // An empty list only sets and clears the flag.
    scope.List().DestroyAll();
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ControlListTest, LayersDrawInListOrderWithTheListTintOrWhite)
{
    LoggedControl* backdrop = Make("backdrop");
    LoggedControl* both = Make("both");
    LoggedControl* hidden = Make("hidden");
    LoggedControl* untinted = Make("untinted");
    backdrop->m_layerMask = LayerBit(HUDLayer::LAYER_BACKDROP);
    // A control with two layer bits is drawn once in each pass, so this one appears in the log
    // under both 64 and 128.
    both->m_layerMask = LayerBit(HUDLayer::LAYER_BACKDROP) | LayerBit(HUDLayer::LAYER_SCREEN);
    hidden->m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    hidden->m_visible = false;
    untinted->m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    untinted->m_useListTint = false;
    scope.List().m_hudTint = Vector3{0.5f, 0.5f, 0.5f};
    for (HUDLayer layer : kLayerPassOrder)
        scope.List().DrawLayer(LayerBit(layer));
    // Within a layer each control draws its back and then its front before the next control
    // begins. The tint of 0.5 reaches all but the untinted control, which gets 1.
    EXPECT_EQ(log,
              (std::vector<std::string>{"back backdrop 64 0.500000", "draw backdrop 64", "back both 64 0.500000",
                                        "draw both 64", "back both 128 0.500000", "draw both 128",
                                        "back untinted 128 1.000000", "draw untinted 128"}));
}

TEST_F(ControlListTest, CloseAllUnlinksWhatAgreesWithoutDeletingIt)
{
    LoggedControl* locked = Make("locked");
    locked->m_locked = true;
    // A control in its creator's own storage, as the score popups are.
    LoggedControl kept("kept", log);
    scope.List().Add(&kept);
    scope.List().CloseAll();
    EXPECT_EQ(log, (std::vector<std::string>{"removed kept"}));
    // The flag is off, so it is not persistence that spared the control: closing all unlinks
    // without deleting.
    EXPECT_FALSE(kept.m_persistent);
    EXPECT_TRUE(scope.List().Contains(locked));
    EXPECT_EQ(scope.List().GetCount(), 1u);
}

TEST(HUDControlTest, RequestCloseAndScreenPosition)
{
    HUDControl control;
    // A locked control refuses to close and keeps both flags as they were. Once unlocked, it
    // agrees, gives up its persistence and marks itself for removal.
    control.m_locked = true;
    control.m_persistent = true;
    EXPECT_FALSE(control.RequestClose());
    EXPECT_TRUE(control.m_persistent);
    EXPECT_FALSE(control.m_removeRequested);
    control.m_locked = false;
    EXPECT_TRUE(control.RequestClose());
    EXPECT_FALSE(control.m_persistent);
    EXPECT_TRUE(control.m_removeRequested);

    // The default 640 x 480 display gives a 480 x 360 logical screen.
    control.m_position = Vector3{-10.0f, 5.0f, 2.0f};
    control.m_anchor = Vector3{0.5f, -0.5f, 0.0f};
    // The anchor is a fraction of the logical screen, added to the position: 0.5 * 480 - 10 = 230
    // across, and -0.5 * 360 + 5 = -175 up.
    const Vector3 at = control.GetScreenPosition();
    EXPECT_FLOAT_EQ(at.x, 230.0f);
    EXPECT_FLOAT_EQ(at.y, -175.0f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    EXPECT_EQ(HUDControl3d().GetKind(), ControlKind::CONTROL_SPRITE);
}

}  // namespace
