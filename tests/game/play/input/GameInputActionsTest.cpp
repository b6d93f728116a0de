/*
 * Feeds contacts into the touch device and mouse events into the input context, then reads back
 * what one poll makes of them: touch-point phases in g_globals, slash positions and the counts of
 * a menu button's callbacks. The fixture mounts the data folder, opens the context, creates the
 * devices and sets the entity factory before the actions are registered. A frame ages the touch
 * points first and polls second, and the expected phase sequences depend on that order. A phase is
 * 2 for a press, 1 while held, 0 for a release and -1 when idle. The last test calls the action
 * handlers directly with a hand-filled event.
 */
#include "game/play/input/GameInputActions.h"

#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputManager.h"
#include "engine/input/KeyCodes.h"
#include "engine/render/DisplayManager.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/entities/EntityManager.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/buttons/MenuButton.h"
#include "platform/input/InputContext.h"

#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Touch = Brimsel::InputDevicePCTouch;

// The game's own mapping file on real devices, a 640 x 480 screen (a logical
// screen of 480 x 360), and the slashes made through the entity factory.
class GameInputActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGameGlobals();
        // The same 640 x 480 size goes to the client area below, so device pixels map to logical
        // units by a factor of 0.75.
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, 480, 0, 640);
        auto* data = new Brimsel::FileSystem_Direct;
        data->SetRoot(ZESTREL_DATA_DIR, true);
        FileSystemList::Mount(data, 0, 0);
        Platform::SetInputContextCanOpen(true);
        Platform::InputContext* context = Platform::OpenInputContext();
        ASSERT_NE(context, nullptr);
        // Touch is switched on before CreateDevices runs, and the global touch device is then
        // required to exist at the end of the set-up.
        context->SetTouchAvailable(true);
        context->SetClientSize(640, 480);
        m_input.CreateDevices();
        m_entities.Init();
        // The factory has to be in place before registration, because registering creates the
        // slashes through it.
        m_entities.SetFactory(EntityManager::Factory(&CreateEntityByType));
        RegisterGameInputActions();
        m_touch = Touch::GetGlobal();
        ASSERT_NE(m_touch, nullptr);
    }
    void TearDown() override
    {
        m_input.Shutdown();
        Platform::CloseInputContext();
        m_entities.Shutdown();
        m_entities.SetFactory(EntityManager::Factory());
        // The array holds plain pointers to slashes of the manager just shut down, so they are
        // cleared before another test can read them.
        GetTouchSlashes().fill(nullptr);
        FileSystemList::UnmountAll();
    }

    // One frame of the game state's input: ageing, then the devices' poll.
    float Frame(int touch = 3)
    {
        // Ageing after the poll would turn a release's 0 into -1 before the caller could see it.
        AgeTouchPoints();
        m_input.PollDevices(1.0f / 60.0f);
        m_entities.Update(1.0f / 60.0f);
        return g_globals.touchPoints[touch].phase;
    }

    ScopedValue<GameGlobals> m_globals{g_globals};
    Brimsel::InputManager& m_input = Brimsel::InputManager::GetInstance();
    EntityManager& m_entities = EntityManager::GetInstance();
    Touch* m_touch = nullptr;
};

TEST_F(GameInputActionsTest, RegistrationMakesSixteenSlashesAndResetsTheTouchPoints)
{
    // There is one slash for each touch point, found under the same index.
    EXPECT_EQ(m_entities.CountOfType(kEntitySlash), 16u);
    for (int i = 0; i < kTouchPointCount; ++i) {
        EXPECT_NE(GetTouchSlashes()[static_cast<std::size_t>(i)], nullptr);
        EXPECT_EQ(g_globals.touchPoints[i].phase, 0.0f);
    }
    EXPECT_EQ(Frame(), -1.0f) << "a point of phase 0 idles after one frame";
}

TEST_F(GameInputActionsTest, ATouchIsPressedThenHeldThenReleasedThenIdle)
{
    // Registration leaves the phases at 0, so one empty frame brings them to idle before the first
    // contact.
    Frame();
    // Contacts fill the device's slots in order: the fourth contact is touch 3.
    for (int id = 0; id < 4; ++id)
        m_touch->AddContact(id, Touch::kContactDown, 100.0f + 10.0f * id, 100.0f);
    // The default argument of Frame reads touch 3, the slot of the fourth contact.
    std::vector<float> phases = {Frame()};
    phases.push_back(Frame());
    phases.push_back(Frame());
    m_touch->AddContact(3, Touch::kContactUp, 130.0f, 100.0f);
    phases.push_back(Frame());  // the held contact still reports before its release applies
    phases.push_back(Frame());
    phases.push_back(Frame());
    EXPECT_EQ(phases, (std::vector<float>{2, 1, 1, 1, 0, -1}));

    // Down and up one frame apart.
    m_touch->AddContact(7, Touch::kContactDown, 500.0f, 400.0f);
    // Contacts 0 to 2 are still down and slot 3 has been freed, so contact 7 lands in slot 3, the
    // one Frame reads. Contact 8 reuses it below for the same reason.
    std::vector<float> quick = {Frame()};
    m_touch->AddContact(7, Touch::kContactUp, 500.0f, 400.0f);
    quick.push_back(Frame());
    quick.push_back(Frame());
    quick.push_back(Frame());
    EXPECT_EQ(quick, (std::vector<float>{2, 1, 0, -1}));

    // Down and up inside one frame.
    m_touch->AddContact(8, Touch::kContactDown, 500.0f, 400.0f);
    m_touch->AddContact(8, Touch::kContactUp, 500.0f, 400.0f);
    // A braced list is evaluated from left to right, so these are three frames in sequence. The
    // tap still shows its press as 2, then goes to 0 without a held frame between.
    std::vector<float> tap = {Frame(), Frame(), Frame()};
    EXPECT_EQ(tap, (std::vector<float>{2, 0, -1}));
}

TEST_F(GameInputActionsTest, TouchMovesPlaceTheSlashAndThePointInLogicalUnits)
{
    // From the centre of the screen, (480 - 320) * 0.75 gives x = 120 and (240 - 120) * 0.75 gives
    // y = 90.
    m_touch->AddContact(1, Touch::kContactDown, 480.0f, 120.0f);
    Frame(0);
    const TouchPoint& point = g_globals.touchPoints[0];
    EXPECT_FLOAT_EQ(point.x, 120.0f);
    EXPECT_FLOAT_EQ(point.y, 90.0f) << "y is up";
    const SlashEntity* slash = GetTouchSlashes()[0];
    EXPECT_TRUE(slash->m_position.Equals({120.0f, 90.0f, 0.0f}));

    // Pixel (320, 240) is the centre of the screen, which is the logical origin.
    m_touch->AddContact(1, Touch::kContactMove, 320.0f, 240.0f);
    Frame(0);
    EXPECT_FLOAT_EQ(point.x, 0.0f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    EXPECT_TRUE(slash->m_position.Equals({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(slash->IsMoving()) << "a held touch adds trail points";

    // With the countdown running, pixel (100, 100) moves the point to (-165, 105) while the slash
    // keeps its last place.
    g_globals.bombCountdown = 2.0f;
    m_touch->AddContact(1, Touch::kContactMove, 100.0f, 100.0f);
    Frame(0);
    EXPECT_TRUE(slash->m_position.Equals({0.0f, 0.0f, 0.0f})) << "the countdown holds the blade";
    EXPECT_NE(point.x, 0.0f) << "but the touch point follows the finger";
}

// A mouse drag fed as the window's events arrive: the pointer's place with
// every motion, then the button edges.
TEST_F(GameInputActionsTest, AMouseDragAcrossAMenuFruitCutsItAndFiresItsButton)
{
    Platform::InputFeed& feed = Platform::CurrentInputContext()->Feed();
    // These invert the pixel-to-logical mapping and drop the fraction: x = 40 gives 373.33, so
    // pixel 373, which maps back to 39.75. That is why the check on the press allows an error of
    // 1.
    const auto pixelX = [](float x) { return static_cast<std::int32_t>(x / 0.75f + 320.0f); };
    const auto pixelY = [](float y) { return static_cast<std::int32_t>(240.0f - y / 0.75f); };
    ScopedValue<float> resting{g_globals.menuSlide, -1.0f};
    ScopedValue<TutorialControl*> hint{g_globals.tutorialControl, nullptr};
    StandInWorld world;
    ListScope scope;
    // The two counters keep the button's callbacks apart: a drag through the fruit must count as a
    // slice and not as a touch.
    int slices = 0;
    int touches = 0;
    auto* button =
        new MenuButton(TextureRef(), Vector3{100.0f, 48.0f, 0.0f}, CountInto(slices), 3, Vector3{}, CountInto(touches));
    button->Init();
    scope.List().Add(button);
    // Events go in between ageing and polling, so the poll of the same frame picks them up. The
    // button list updates after the world has sliced.
    const auto frame = [&](const std::function<void()>& events) {
        AgeTouchPoints();
        events();
        m_input.PollDevices(1.0f / 60.0f);
        world.Slice();
        scope.List().Update(kFrame);
        m_entities.Update(1.0f / 60.0f);
    };
    // The button gets twelve updates without input before the blade arrives.
    for (int i = 0; i < 12; ++i)
        frame([] {});

    // The drag starts 60 units left of the button and stays at its height of 48. The last x is
    // kept because the feed takes relative motion as well as the absolute place.
    std::int32_t lastX = pixelX(40.0f);
    std::int32_t lastY = pixelY(48.0f);
    frame([&] {
        feed.CursorAt(lastX, lastY);
        feed.MouseMoved(4, 0);
        feed.MouseButtonChanged(0, true);
    });
    EXPECT_EQ(g_globals.touchPoints[0].phase, 2.0f) << "the press is the mouse's touch 0";
    EXPECT_NEAR(g_globals.touchPoints[0].x, 40.0f, 1.0f);
    const SlashEntity* slash = GetTouchSlashes()[0];
    // Six steps from 60 to 160 carry the pointer over the button's centre at 100 and out on the
    // other side.
    for (float x = 60.0f; x <= 160.0f; x += 20.0f) {
        frame([&] {
            const std::int32_t toX = pixelX(x);
            feed.CursorAt(toX, lastY);
            feed.MouseMoved(toX - lastX, 0);
            lastX = toX;
        });
        EXPECT_EQ(g_globals.touchPoints[0].phase, 1.0f) << "held while dragged";
    }
    EXPECT_TRUE(slash->IsMoving());
    EXPECT_GE(slash->GetVertexCount(), 4) << "a drag moving every frame draws a blade trail";
    // Further steps after the cut must not fire the button again.
    EXPECT_EQ(slices, 1);
    EXPECT_EQ(touches, 0);

    // The release needs a second frame before the point is idle.
    frame([&] { feed.MouseButtonChanged(0, false); });
    frame([] {});
    EXPECT_EQ(g_globals.touchPoints[0].phase, -1.0f);
    EXPECT_EQ(slices, 1);
}

TEST_F(GameInputActionsTest, PointerBackAndPauseActions)
{
    InputEvent event;
    OnPointerPressed(&event);
    EXPECT_TRUE(g_globals.pointerPressed && g_globals.pointerDown);
    OnPointerReleased(&event);
    EXPECT_TRUE(g_globals.pointerReleased);
    EXPECT_FALSE(g_globals.pointerDown);

    // An axis value of 0 is the left edge, half of the 480 logical units away from the centre.
    event.pointerCode = kKeyMouseAxisX;
    event.value = 0.0f;
    OnPointerMove(&event);
    EXPECT_FLOAT_EQ(g_globals.pointerX, -240.0f);

    // A value between the resting positions stands for a screen still sliding.
    g_globals.menuSlide = 0.25f;
    OnShowPauseMenu(&event);
    EXPECT_FALSE(g_globals.backRequested) << "not during a screen transition";
    g_globals.menuSlide = 0.0f;
    g_globals.paused = true;
    OnShowPauseMenu(&event);
    EXPECT_FALSE(g_globals.backRequested) << "not while paused";
    g_globals.paused = false;
    OnShowPauseMenu(&event);
    EXPECT_TRUE(g_globals.backRequested);
    // Cleared so that the next check can pass only through OnRegressMenu.
    g_globals.backRequested = false;
    OnRegressMenu(&event);
    EXPECT_TRUE(g_globals.backRequested);

    // Sixteen touches use offsets 0 to 15, so an offset of 16 is the first code past the range,
    // here and for the y axis below. The handlers must return without using it as an index.
    event.keyCode = kKeyTouch1 + 16;
    OnTouchDown(&event);  // not a touch code: nothing happens
    event.pointerCode = kKeyTouchAxisY1 + 16;
    OnPointerMove(&event);
}

}  // namespace
