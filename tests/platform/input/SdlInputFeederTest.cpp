/*
 * Sends hand-made SDL events through the listener list and checks what reaches the input context.
 * Keys and clicks should arrive as feed records, a click should also place the cursor, and a
 * window resize should update the client size. Events that SDL derives from touch must be dropped,
 * and so must key repeats.
 */
#include "platform/input/SdlInputFeeder.h"
#include "platform/input/InputContext.h"
#include "platform/window/SdlEventListeners.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class SdlInputFeederTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        Platform::StartSdlInputFeed(m_context);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped the test, so this can be reached
        // without a started feed or a video subsystem, hence the check before quitting it.
        Platform::StopSdlInputFeed(m_context);
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Calls the listeners directly instead of using SDL's event queue, so the effects can be read
    // as soon as it returns.
    static void Send(const SDL_Event& event) { Platform::NotifySdlEventListeners(event); }

    Platform::InputContext m_context;
};

TEST_F(SdlInputFeederTest, KeysIgnoreRepeatAndMouseDropsTouchSynthesisedEvents)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    Send(key);
    key.key.repeat = 1;
    Send(key);
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    Send(key);
    Platform::KeyRecord keys[4];
    ASSERT_EQ(m_context.Feed().TakeKeyRecords(keys, 4), 2u);
    EXPECT_EQ(keys[0].scanCode, 0x39);

    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    Send(touchMouse);
    // Starts as a copy of the touch event, so the mouse id has to be replaced or the click would
    // be dropped as well.
    SDL_Event click = touchMouse;
    click.button.which = 0;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 12;
    click.button.y = 34;
    Send(click);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.xrel = 5;
    Send(motion);

    Platform::MouseRecord records[4];
    ASSERT_EQ(m_context.Feed().TakeMouseRecords(records, 4), 1u);
    EXPECT_EQ(records[0].kind, Platform::MouseRecordKind::Button);
    // SDL numbers the right button 3, while the feed counts from 0 and has it at 1.
    EXPECT_EQ(records[0].button, 1) << "the right button is button 2";
    std::int32_t x = 0;
    std::int32_t y = 0;
    m_context.Feed().GetCursor(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);

    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 800;
    resized.window.data2 = 500;
    Send(resized);
    EXPECT_EQ(m_context.ClientWidth(), 800);
    EXPECT_EQ(m_context.ClientHeight(), 500);
}

}  // namespace
