// Check boxes, sliders and the drop-down widgets driven by aged touch points.
#include "game/ui/widgets/CheckBox.h"
#include "game/ui/widgets/DropDown.h"
#include "game/ui/widgets/SliderControl.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WidgetTest : public ::testing::Test {
protected:
    template <class Touch>
    void Frame(Touch touch)
    {
        TouchDriver::Age();
        touch();
        scope.List().Update(kFrame);
    }
    template <class Widget>
    Widget* Listed(Widget* widget)
    {
        widget->Init();
        scope.List().Add(widget);
        return widget;
    }

    TouchDriver m_touches;
    ListScope scope;
};

TEST_F(WidgetTest, CheckBoxTogglesOnTapsThatEndInsideItsArea)
{
    auto* box = Listed(new CheckBox(Vector3{100.0f, 50.0f, -1.0f}, Vector3{1.0f, 1.0f, 1.0f}, "Sound"));
    struct Case {
        const char* name;
        float pressX, releaseX;
        bool toggles;
    };
    // The box answers within 18 x 14.25 of its centre.
    const Case cases[] = {
        {"tap one frame apart", 110.0f, 110.0f, true},
        {"slid off before lifting", 100.0f, 130.0f, false},
        {"out and back in", 100.0f, 100.0f, true},
        {"inside the picture but outside the area", 125.0f, 125.0f, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const bool before = box->m_checked;
        Frame([&] { TouchDriver::Press(0, test.pressX, 50.0f); });
        if (std::string(test.name) == "out and back in")
            Frame([] { TouchDriver::Move(0, 140.0f, 50.0f); });
        Frame([&] { TouchDriver::Move(0, test.releaseX, 50.0f); });
        Frame([] { TouchDriver::Release(0); });
        EXPECT_EQ(box->m_checked != before, test.toggles);
    }
    // A held touch that slides in starts nothing.
    const bool before = box->m_checked;
    Frame([] { TouchDriver::Press(1, 300.0f, 50.0f); });
    Frame([] { TouchDriver::Move(1, 100.0f, 50.0f); });
    Frame([] { TouchDriver::Release(1); });
    EXPECT_EQ(box->m_checked, before);
}

TEST_F(WidgetTest, SliderFollowsTheFingerFromTheFrameAfterThePress)
{
    auto* slider =
        Listed(new SliderControl(Vector3{-40.0f, 110.0f, -1.0f}, Vector3{1.0f, 1.0f, 1.0f}, "Music", 0, 100, 1, 30));
    slider->m_barWidth = 150.0f;  // as the options screen sets it: the bar spans x -115..35
    int changes = 0;
    slider->m_onChanged = CountInto(changes);

    Frame([] { TouchDriver::Press(0, -40.0f, 110.0f); });
    EXPECT_EQ(slider->m_value, 30);  // the press only takes the touch
    struct Step {
        float x, y;
        int value;
    };
    const Step steps[] = {
        {-115.0f + 75.0f, 110.0f, 50}, {-115.0f + 74.6f, 110.0f, 50},
        {-115.0f + 15.0f, 200.0f, 10}, {-300.0f, 110.0f, 0},  // past the left end, wherever vertically
        {200.0f, -50.0f, 100},         {200.0f, -50.0f, 100},
    };
    for (const Step& step : steps) {
        Frame([&] { TouchDriver::Move(0, step.x, step.y); });
        EXPECT_EQ(slider->m_value, step.value);
    }
    EXPECT_EQ(changes, 4);  // once per frame that changed it, not while resting
    Frame([] { TouchDriver::Release(0); });
    Frame([] { TouchDriver::Press(1, 0.0f, 110.0f); });
    Frame([] { TouchDriver::Move(1, -115.0f, 110.0f); });
    EXPECT_EQ(slider->m_value, 0);
    Frame([] { TouchDriver::Release(1); });

    // A range that does not start at 0 maps the bar onto itself.
    slider->m_minValue = 10;
    slider->m_maxValue = 20;
    Frame([] { TouchDriver::Press(2, -40.0f, 110.0f); });
    Frame([] { TouchDriver::Move(2, -40.0f, 110.0f); });
    EXPECT_EQ(slider->m_value, 15);
    Frame([] { TouchDriver::Move(2, -116.0f, 110.0f); });
    EXPECT_EQ(slider->m_value, 10);
}

TEST_F(WidgetTest, OptionButtonsOfAGroupKeepOneChosen)
{
    // Without the checked picture the area is a point at the centre.
    auto* first = Listed(new RadioButton(Vector3{0.0f, 0.0f, 0.0f}, Vector3{1.0f, 1.0f, 1.0f}, "4:3"));
    auto* second = Listed(new RadioButton(Vector3{100.0f, 0.0f, 0.0f}, Vector3{1.0f, 1.0f, 1.0f}, "16:10"));
    first->AddToGroup(second);
    second->AddToGroup(first);
    second->m_selected = false;
    Frame([] { TouchDriver::Press(0, 100.0f, 0.0f); });
    Frame([] { TouchDriver::Release(0); });
    EXPECT_TRUE(second->m_selected);
    EXPECT_FALSE(first->m_selected);
    Frame([] { TouchDriver::Press(0, 100.0f, 0.0f); });
    Frame([] { TouchDriver::Release(0); });
    EXPECT_TRUE(second->m_selected);
}

TEST_F(WidgetTest, ComboBoxOpensAListWhoseChoiceClosesItANextFrame)
{
    const OptionList options = {"one", "two", "three", "four", "five"};
    ComboBox* combo = Listed(MakeComboBox(options, 4, Vector3{0.0f, 100.0f, 0.0f}));

    Frame([] { TouchDriver::Press(0, 0.0f, 100.0f); });
    ASSERT_NE(combo->m_list, nullptr);
    ListBox* list = combo->m_list;
    // Five options in four rows: a scroll bar from 0 to 1 without a thumb,
    // starting at n - r as the last option is chosen.
    ASSERT_NE(list->m_scroller, nullptr);
    EXPECT_EQ(list->m_scroller->m_maxValue, 1);
    EXPECT_EQ(list->m_scroller->m_value, 1);
    EXPECT_EQ(scope.List().GetCount(), 3u);
    Frame([] { TouchDriver::Release(0); });

    // The list's first row (option 1 with the bar at 1) sits at y 83.
    Frame([] { TouchDriver::Press(1, 0.0f, 83.0f); });
    Frame([] { TouchDriver::Release(1); });
    EXPECT_EQ(combo->m_selected, 1u);
    Frame([] {});
    EXPECT_EQ(combo->m_list, nullptr);
    EXPECT_EQ(scope.List().GetCount(), 1u);

    // A press on an open box closes it without choosing; the list and its
    // bar go once each even when everything is destroyed meanwhile.
    Frame([] { TouchDriver::Press(2, 0.0f, 100.0f); });
    Frame([] { TouchDriver::Release(2); });
    ASSERT_NE(combo->m_list, nullptr);
    Frame([] { TouchDriver::Press(3, 0.0f, 100.0f); });
    EXPECT_EQ(combo->m_list, nullptr);
    EXPECT_EQ(combo->m_selected, 1u);
    Frame([] { TouchDriver::Release(3); });
    Frame([] { TouchDriver::Press(2, 0.0f, 100.0f); });
    EXPECT_EQ(scope.List().GetCount(), 3u);
    scope.List().DestroyAll();
    EXPECT_EQ(scope.List().GetCount(), 0u);
}

TEST_F(WidgetTest, ScrollBarArrowsStepItsValue)
{
    // Without textures the arrows are 0 high, so the ends of the bar are
    // where they answer.
    auto* bar =
        Listed(new VerticalScroller(0, Vector3{0.0f, 0.0f, 0.0f}, Vector3{1.0f, 1.0f, 1.0f}, 0, 3, 1, 1, true, 4, 64));
    EXPECT_FLOAT_EQ(bar->m_barWidth, 21.0f);
    Frame([] { TouchDriver::Press(0, 0.0f, -32.0f); });  // bottom end: the value grows
    Frame([] { TouchDriver::Release(0); });
    EXPECT_EQ(bar->m_value, 2);
    Frame([] { TouchDriver::Press(0, 0.0f, 32.0f); });
    Frame([] { TouchDriver::Release(0); });
    Frame([] { TouchDriver::Press(0, 0.0f, 32.0f); });
    Frame([] { TouchDriver::Release(0); });
    Frame([] { TouchDriver::Press(0, 0.0f, 32.0f); });
    Frame([] { TouchDriver::Release(0); });
    EXPECT_EQ(bar->m_value, 0);  // never below the minimum
}

}  // namespace
