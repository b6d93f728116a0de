#include "game/ui/screens/BaseScreen.h"

#include "game/ui/buttons/MenuButton.h"
#include "game/ui/overlays/TutorialControl.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

// A screen that only runs its declared buttons.
class ButtonScreen : public BaseScreen {
public:
    void Render(const Vector3&) override {}
    void Update(float dt) override { UpdateScreenButtons(dt); }

    bool ShowNow(float) { return show; }
    bool HideNow(MenuButton*, float dt, ScreenButton*)
    {
        if (dt < 0.0f)
            ++firstAsks;
        return hide;
    }

    bool show = false;
    bool hide = false;
    int firstAsks = 0;
};

class BaseScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = new ButtonScreen;
        scope.List().Add(screen);
        ScreenButton record;
        record.m_fruitType = 2;
        record.m_position = Vector3{-50.0f, 20.0f, 0.0f};
        record.m_scale = 1.5f;
        record.m_spin = Vector3{1.0f, 0.0f, 1.0f};
        record.m_showWhen = ShowWhenDelegate::Callee<ButtonScreen>(screen, &ButtonScreen::ShowNow).ToDelegate();
        record.m_hideWhen = HideWhenDelegate::Callee<ButtonScreen>(screen, &ButtonScreen::HideNow).ToDelegate();
        record.m_onClick = CountInto(clicks);
        record.m_onRemoved =
            Brimsel::Delegate1<void, HUDControl*>::Callee<BaseScreenTest>(this, &BaseScreenTest::ButtonGone)
                .ToDelegate();
        kept = &screen->AddScreenButton(record);
        g_globals.tutorialControl = &hint;
    }
    void ButtonGone(HUDControl*) { ++removals; }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            scope.Frame();
    }

    ScopedValue<TutorialControl*> m_hint{g_globals.tutorialControl};
    TouchDriver m_touches;
    StandInWorld world;
    ListScope scope;
    TutorialControl hint;
    ButtonScreen* screen = nullptr;
    ScreenButton* kept = nullptr;
    int clicks = 0;
    int removals = 0;
};

TEST_F(BaseScreenTest, ARecordShowsItsButtonWhenAskedAndDismissesItWithoutFiring)
{
    Frames(3);
    EXPECT_EQ(kept->m_button, nullptr);  // showWhen false: no button
    screen->show = true;
    Frames(1);
    ASSERT_NE(kept->m_button, nullptr);
    MenuButton* button = kept->m_button;
    StandInEntity& fruit = *static_cast<StandInEntity*>(button->m_ownedEntity);
    EXPECT_EQ(screen->firstAsks, 1);
    EXPECT_FLOAT_EQ(button->m_baseSize.x, 0.25f * 200.0f * 1.5f);
    EXPECT_FLOAT_EQ(button->m_fruitScale.x, 0.25f * 1.5f);  // taken from the fruit at its first update
    EXPECT_EQ(fruit.m_halfSpins, 1);
    EXPECT_FLOAT_EQ(hint.m_position.x, -50.0f);  // the hint demonstrates on it
    screen->show = false;
    Frames(12);

    screen->hide = true;
    Frames(1);  // dismissed: counts as sliced at the button's next update
    Frames(1);
    EXPECT_EQ(clicks, 0);  // the record's own action never fires
    EXPECT_TRUE(kept->m_clicked);
    EXPECT_EQ(world.scatters, 0);
    EXPECT_FLOAT_EQ(fruit.m_velocity.y, 0.0f);  // hangs where it is
    Frames(12);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(kept->m_button, nullptr);
    // Thrown below the screen as its button goes.
    EXPECT_FLOAT_EQ(fruit.m_position.y, -480.0f);
    EXPECT_FLOAT_EQ(fruit.m_velocity.y, -10.0f);
}

TEST_F(BaseScreenTest, ASlicedButtonFiresTheRecordsActionAndTheListCanDestroyEverything)
{
    screen->show = true;
    Frames(1);
    screen->show = false;
    Frames(12);
    static_cast<StandInEntity*>(kept->m_button->m_ownedEntity)->Cut();
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(kept->m_clicked);

    // A fresh button, then everything destroyed with the screen listed first.
    Frames(12);
    screen->show = true;
    Frames(1);
    ASSERT_NE(kept->m_button, nullptr);
    scope.List().DestroyAll();
    EXPECT_EQ(scope.List().GetCount(), 0u);
    EXPECT_EQ(removals, 1);  // only the first button's removal reached the record
}

TEST_F(BaseScreenTest, ReleaseClosesTheChildren)
{
    auto* child = new HUDControl;
    scope.List().Add(child);
    screen->AddChild(child);
    screen->m_removeRequested = true;
    // The screen goes, asking its child to close, which the same pass does.
    Frames(1);
    EXPECT_EQ(scope.List().GetCount(), 0u);
}

}  // namespace
