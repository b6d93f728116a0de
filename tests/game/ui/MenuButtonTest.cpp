#include "game/ui/buttons/MenuButton.h"

#include "game/shared/GameGlobals.h"
#include "game/ui/overlays/TutorialControl.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

class MenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hint = new TutorialControl;
        hint->Init();
        hint->m_persistent = true;
        scope.List().Add(hint);
        g_globals.tutorialControl = hint;
    }
    void TearDown() override
    {
        // The hint leaves the list before it is deleted, so the list is not left holding a
        // dangling pointer.
        scope.List().Remove(hint);
        delete hint;
    }

    // A zero size, the default, leaves the button to take its size from the fruit or bomb it
    // holds; the plain buttons here are given one.
    MenuButton* Make(int fruitType, const Vector3& position, const Vector3& size = Vector3{})
    {
        auto* button = new MenuButton(TextureRef(), position, CountInto(slices), fruitType, size, CountInto(touches));
        button->Init();
        scope.List().Add(button);
        return button;
    }
    // One frame: touches age, the caller's touch changes, the slashes cut,
    // then the controls update.
    template <class Touch>
    void Frame(Touch touch)
    {
        TouchDriver::Age();
        touch();
        // Cutting comes before the update so that the button sees a slash in the same frame: the
        // bomb test expects its count right after the move that crosses the bomb.
        world.Slice();
        scope.List().Update(kFrame);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame([] {});
    }
    StandInEntity& Entity(MenuButton* button) { return *static_cast<StandInEntity*>(button->m_ownedEntity); }

    ScopedValue<float> m_resting{g_globals.menuSlide, -1.0f};  // the menus rest on screen
    ScopedValue<float> m_bombSize{g_globals.bombSize, 50.0f};
    ScopedValue<TutorialControl*> m_hint{g_globals.tutorialControl};
    ScopedValue<bool> m_back{g_globals.backRequested};
    TouchDriver m_touches;
    StandInWorld world;
    ListScope scope;
    TutorialControl* hint = nullptr;
    int slices = 0;
    int touches = 0;
};

TEST_F(MenuButtonTest, ASwipeAcrossTheFruitFiresItThenTheButtonPopsOutAndGoes)
{
    MenuButton* button = Make(3, Vector3{100.0f, 50.0f, 0.0f});
    ASSERT_NE(button->m_ownedEntity, nullptr);
    EXPECT_FLOAT_EQ(button->m_baseSize.x, 50.0f);  // the fruit's scale x 200
    Frames(12);  // pops in within 0.15 s
    EXPECT_EQ(button->m_popAngle, MenuButton::kFullPopAngle);
    EXPECT_FLOAT_EQ(Entity(button).Position().x, 100.0f);

    // The finger lands at x 40, left of the 50-wide button that spans 75 to 125, and crosses it to
    // reach 160.
    Frame([] { TouchDriver::Press(0, 40.0f, 50.0f); });
    Frame([] { TouchDriver::Move(0, 100.0f, 48.0f); });
    Frame([] { TouchDriver::Move(0, 160.0f, 46.0f); });
    EXPECT_EQ(slices, 1);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(world.scatters, 1);
    EXPECT_EQ(button->m_fruit, nullptr);
    EXPECT_LT(hint->m_hintTimer, -9.9f);  // put back to waiting

    Frame([] { TouchDriver::Release(0); });
    Frames(12);
    EXPECT_FALSE(scope.List().Contains(button));
    EXPECT_EQ(slices, 1);
}

TEST_F(MenuButtonTest, ATapOnTheFruitShowsTheSwipeHintInsteadOfPressingIt)
{
    MenuButton* button = Make(3, Vector3{-60.0f, 0.0f, 0.0f});
    Frames(12);
    Frame([] { TouchDriver::Press(2, -60.0f, 0.0f); });
    Frame([] { TouchDriver::Release(2); });
    EXPECT_EQ(slices, 0);
    EXPECT_EQ(touches, 1);
    // A waiting hint is brought to within half a second, stroking this
    // button from left to right.
    EXPECT_GT(hint->m_hintTimer, -0.5f);
    EXPECT_LE(hint->m_hintTimer, 0.0f);
    EXPECT_FLOAT_EQ(hint->m_position.x, -60.0f);
    EXPECT_FALSE(hint->m_mirrored);
    EXPECT_NE(button->m_fruit, nullptr);
}

TEST_F(MenuButtonTest, ABombButtonFiresWhenItsBombIsHitOrTheBackKeyAsks)
{
    MenuButton* bomb = Make(world.fruitCount, Vector3{0.0f, -100.0f, 0.0f});
    EXPECT_TRUE(Entity(bomb).IsBomb());
    EXPECT_FLOAT_EQ(bomb->m_baseSize.x, 100.0f);  // twice the bomb size
    Frames(3);
    Frame([] { TouchDriver::Press(1, -80.0f, -100.0f); });
    Frame([] { TouchDriver::Move(1, 80.0f, -100.0f); });
    EXPECT_EQ(slices, 1);
    Frames(12);
    EXPECT_FALSE(scope.List().Contains(bomb));

    MenuButton* back = Make(world.fruitCount, Vector3{150.0f, -100.0f, 0.0f});
    back->m_backKey = true;
    Frames(2);
    // The first bomb's finger is still down at x 80, outside this one's 100 to 200, so the second
    // firing comes from the back request.
    g_globals.backRequested = true;
    Frames(1);
    g_globals.backRequested = false;
    EXPECT_EQ(slices, 2);
}

TEST_F(MenuButtonTest, PlainButtonTaps)
{
    struct Case {
        const char* name;
        bool tapFires;
        float pressX, releaseX;  // the touch moves from pressX to releaseX
        int frames;  // frames between press and release
        int expectedAtPress, expectedAtEnd;
    };
    // The button spans x 80..120 (40 wide) plus margins of 5.
    const Case cases[] = {
        {"press and release one frame apart", true, 100.0f, 100.0f, 1, 0, 1},
        {"held a while", true, 100.0f, 100.0f, 5, 0, 1},
        {"released after sliding out", true, 100.0f, 200.0f, 3, 0, 0},
        {"begun outside and slid in", true, 200.0f, 100.0f, 3, 0, 0},
        {"fires on the press", false, 100.0f, 100.0f, 1, 1, 1},
        {"outside margins count", true, 123.0f, 123.0f, 1, 0, 1},
    };
    // The width plus margins accepts x 75 to 125, so 123 counts though it lies past the drawn edge
    // at 120. Both the press and the release have to fall inside: 100 to 200 and 200 to 100 each
    // fire nothing.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        slices = 0;
        MenuButton* button = Make(-1, Vector3{100.0f, 100.0f, 0.0f}, Vector3{40.0f, 40.0f, 1.0f});
        button->m_tapFires = test.tapFires;
        Frames(1);
        Frame([&] { TouchDriver::Press(4, test.pressX, 100.0f); });
        EXPECT_EQ(slices, test.expectedAtPress);
        // The release frame counts as one of the frames, so 5 means four moves and then the
        // release, and 1 means no move between.
        for (int i = 1; i < test.frames; ++i)
            Frame([&] { TouchDriver::Move(4, test.releaseX, 100.0f); });
        Frame([&] {
            // Moved before it is released, so that the touch ends at releaseX even when no frame
            // lies between.
            TouchDriver::Move(4, test.releaseX, 100.0f);
            TouchDriver::Release(4);
        });
        EXPECT_EQ(slices, test.expectedAtEnd);
        // This button has to go before the next case, whose button is made at the same place and
        // counts into the same slices.
        button->m_removeRequested = true;
        Frames(2);
    }

    // Negative margins shrink the touch area below the drawn size.
    slices = 0;
    MenuButton* small = Make(-1, Vector3{100.0f, 100.0f, 0.0f}, Vector3{40.0f, 40.0f, 1.0f});
    // Half of 40 less 10 leaves x 90 to 110, so a press at 115 misses although it is on the
    // picture.
    small->m_touchMarginX = -10.0f;
    Frame([] { TouchDriver::Press(5, 115.0f, 100.0f); });
    Frame([] { TouchDriver::Release(5); });
    EXPECT_EQ(slices, 0);
}

TEST_F(MenuButtonTest, LettingGoWithoutFiring)
{
    // Split, but the halves do not move apart: no press.
    MenuButton* still = Make(2, Vector3{-100.0f, 0.0f, 0.0f});
    Frames(12);
    Entity(still).SetSplit();
    Frames(1);
    EXPECT_EQ(slices, 0);
    EXPECT_EQ(still->m_fruit, nullptr);

    // Without scatter the other menu fruit stay.
    MenuButton* calm = Make(4, Vector3{100.0f, 0.0f, 0.0f});
    calm->m_scatterOnSlice = false;
    Frames(12);
    Entity(calm).Cut();
    Frames(1);
    EXPECT_EQ(slices, 1);
    EXPECT_EQ(world.scatters, 0);

    // A locked button refuses to close yet lets its fruit go.
    MenuButton* locked = Make(5, Vector3{0.0f, 100.0f, 0.0f});
    // Taken before the close request, because Entity follows m_ownedEntity and that is null
    // afterwards.
    StandInEntity& fruit = Entity(locked);
    locked->m_locked = true;
    EXPECT_FALSE(locked->RequestClose());
    EXPECT_TRUE(fruit.m_left);
    EXPECT_EQ(locked->m_ownedEntity, nullptr);
    EXPECT_FALSE(locked->m_removeRequested);
    // Having lost its entity before popping in, it goes at its next update.
    Frames(1);
    EXPECT_FALSE(scope.List().Contains(locked));
}

TEST_F(MenuButtonTest, DecorationsFollowTheButtonAndLeaveWithIt)
{
    MenuButton* button = Make(-1, Vector3{50.0f, 20.0f, 0.0f}, Vector3{40.0f, 40.0f, 1.0f});
    button->AddDecoration(TextureRef(), nullptr, 0.0f, 90.0f, Vector3{10.0f, 0.0f, 0.0f}, Vector3{8.0f, 8.0f, 1.0f},
                          Colour(0xFFFFFFFFu), LayerBit(HUDLayer::LAYER_HUD));
    EXPECT_EQ(button->GetDecorationCount(), 1);
    // The hint, the button and the decoration, which is a control of its own in the list.
    EXPECT_EQ(scope.List().GetCount(), 3u);
    Frames(1);
    button->m_removeRequested = true;
    Frames(2);
    // The button and its decoration are gone, the hint stays.
    EXPECT_EQ(scope.List().GetCount(), 1u);
}

}  // namespace
