#include "game/ui/widgets/ScrollingMenu.h"

#include "game/ui/widgets/ScrollingMenuItem.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kRow = 62.0f;
constexpr float kTop = 100.0f;

struct SelectLog {
    std::vector<ScrollingMenuItem*> chosen;
    void Choose(ScrollingMenuItem* item) { chosen.push_back(item); }
};

// The shop's list: one row fills one page.
class ScrollingMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = new ScrollingMenu;
        menu->m_position = Vector3{0.0f, kTop, 0.0f};
        menu->Init();
        menu->SetViewWidth(290.0f);
        menu->SetViewHeight(kRow);
        menu->SetScrollLimit(kRow);
        for (int i = 0; i < 6; ++i) {
            auto* row = new ScrollingMenuItem;
            row->SetHeight(kRow);
            row->SetSelectHandler(MenuItemDelegate::Callee<SelectLog>(&log, &SelectLog::Choose).ToDelegate());
            rows.push_back(menu->AddItem(row));
        }
        scope.List().Add(menu);
    }
    void TearDown() override
    {
        scope.List().Remove(menu);
        delete menu;
    }
    template <class Touch>
    void Frame(Touch touch)
    {
        TouchDriver::Age();
        touch();
        scope.List().Update(kFrame);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame([] {});
    }
    void Tap(float y)
    {
        Frame([y] { TouchDriver::Press(0, 0.0f, y); });
        Frame([] { TouchDriver::Release(0); });
    }
    // The centre of row i while the list rests with row `resting` at the top.
    static float RowCentre(int i, int resting) { return kTop - kRow * 0.5f - kRow * static_cast<float>(i - resting); }

    TouchDriver m_touches;
    StandInWorld world;
    ListScope scope;
    ScrollingMenu* menu = nullptr;
    std::vector<ScrollingMenuItem*> rows;
    SelectLog log;
};

TEST_F(ScrollingMenuTest, AFlickCoastsAndSettlesWithARowOnTheTopEdge)
{
    // The menu's x is 0, so its press area spans y -VH..VH here.
    Frame([] { TouchDriver::Press(0, 0.0f, 40.0f); });
    EXPECT_TRUE(world.menuDragging);
    for (int i = 1; i <= 4; ++i)
        Frame([i] { TouchDriver::Move(0, 0.0f, 40.0f + 12.0f * static_cast<float>(i)); });
    Frame([] { TouchDriver::Release(0); });
    EXPECT_FALSE(world.menuDragging);
    Frames(300);
    EXPECT_TRUE(menu->m_settled);
    const int resting = menu->GetSelectedIndex();
    EXPECT_GE(resting, 1);
    EXPECT_NEAR(menu->m_scroll.y, -kRow * static_cast<float>(resting), 2.0f);
    EXPECT_NEAR(rows[static_cast<std::size_t>(resting)]->m_position.y, kTop - kRow * 0.5f, 2.0f);
    EXPECT_TRUE(log.chosen.empty());  // a flick never chooses
}

TEST_F(ScrollingMenuTest, ATapScrollsARowUpAndASecondTapChoosesIt)
{
    Frames(5);
    Tap(RowCentre(1, 0));
    EXPECT_EQ(menu->m_targetIndex, 1);
    EXPECT_TRUE(log.chosen.empty());
    Frames(200);
    EXPECT_NEAR(menu->m_scroll.y, -kRow, 2.0f);
    EXPECT_TRUE(log.chosen.empty());

    Tap(RowCentre(1, 1));
    ASSERT_EQ(log.chosen.size(), 1u);  // in the release frame
    EXPECT_EQ(log.chosen[0], rows[1]);
    Frames(30);
    EXPECT_EQ(log.chosen.size(), 1u);

    // Near the last row, whose rest of the list is less than a page: nothing.
    menu->SetViewHeight(2.0f * kRow);
    Tap(RowCentre(5, 1) - kRow * 0.5f);
    EXPECT_EQ(menu->m_targetIndex, -1);
}

TEST_F(ScrollingMenuTest, PressAreaHeightIsMeasuredFromTheMenusX)
{
    static_assert(ScrollingMenu::kVerticalBoundsFollowMenuX);
    menu->m_pressRect.top = 47.0f;
    menu->m_pressRect.bottom = -94.0f;
    // On the menu's own first row (y 69) the touch misses the area, which
    // spans y -94..47 around the menu's x of 0, not around its y of 100.
    Frame([] { TouchDriver::Press(0, 0.0f, 69.0f); });
    EXPECT_EQ(menu->m_touchIndex, -1);
    Frame([] { TouchDriver::Release(0); });
    Frames(1);
    Frame([] { TouchDriver::Press(1, 0.0f, 20.0f); });
    EXPECT_EQ(menu->m_touchIndex, 1);
    Frame([] { TouchDriver::Release(1); });

    // Moved to x 60, the area spans y -34..107 and takes the same touch.
    menu->m_position.x = 60.0f;
    Frames(1);
    Frame([] { TouchDriver::Press(2, 60.0f, 69.0f); });
    EXPECT_EQ(menu->m_touchIndex, 2);
}

TEST_F(ScrollingMenuTest, OnlyFreshPressesStartAndDeletingRowsClearsTheDragBit)
{
    // A held touch that slides into the area starts nothing.
    Frame([] { TouchDriver::Press(3, 400.0f, 40.0f); });
    Frame([] { TouchDriver::Move(3, 0.0f, 40.0f); });
    EXPECT_EQ(menu->m_touchIndex, -1);
    Frame([] { TouchDriver::Release(3); });

    Frame([] { TouchDriver::Press(0, 0.0f, 40.0f); });
    EXPECT_TRUE(world.menuDragging);
    menu->DeleteAllItems();
    EXPECT_FALSE(world.menuDragging);
    EXPECT_EQ(menu->GetItemCount(), 0);
    EXPECT_EQ(menu->GetSelectedItem(), nullptr);

    scope.List().ResetScrollingMenus();
    EXPECT_EQ(menu->m_touchIndex, -1);
    EXPECT_FALSE(menu->m_dragging);
}

}  // namespace
