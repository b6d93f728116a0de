/*
 * Opens a hidden SDL window through the OpenGL backend and follows a resize along two paths: as a
 * translated event out of the pump's Poll, and as a raw SDL_Event to a registered listener.
 * Polling drives both, so each check first runs the queue dry.
 */
#include "platform/window/EventPump.h"
#include "platform/window/SdlEventListeners.h"
#include "platform/window/Window.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Platform;

void CountEvents(const SDL_Event&, void* context) { ++*static_cast<int*>(context); }

TEST(SdlWindow, OffscreenWindowReportsResizesToThePumpAndListeners)
{
    std::unique_ptr<EventPump> pump;
    std::unique_ptr<Window> window;
    {
        // The backend choice is needed only while the two are created; they are declared outside
        // and live on after the variable is put back.
        const ScopedEnv video("ZESTREL_VIDEO", "gl");
        pump = CreateSdlEventPump();
        WindowDesc desc;
        desc.title = "Zestrel";
        desc.clientWidth = 320;
        desc.clientHeight = 240;
        desc.visible = false;
        window = CreateAppWindow(desc);
    }
    ASSERT_NE(pump, nullptr);
    if (!window)
        GTEST_SKIP() << "no SDL window here";
    EXPECT_EQ(window->GetTitle(), "Zestrel");
    EXPECT_EQ(window->GetClientSize().width, 320);

    int raw = 0;
    AddSdlEventListener(CountEvents, &raw);
    AddSdlEventListener(CountEvents, &raw);  // once only
    Event drain;
    while (pump->Poll(drain)) {}
    // Creating the window may have queued events of its own, so counting starts after the drain.
    raw = 0;
    window->SetClientSize(400, 300);
    EXPECT_EQ(window->GetClientSize().width, 400);

    bool resized = false;
    Event event;
    while (pump->Poll(event)) {
        if (event.type == EventType::WindowResized && event.a == 400 && event.b == 300)
            resized = true;
    }
    RemoveSdlEventListener(CountEvents, &raw);
    EXPECT_TRUE(resized);
    EXPECT_GE(raw, 1);
    // The count is kept before the user event goes in; polling that event must leave it unchanged.
    const int seen = raw;
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    while (pump->Poll(event)) {}
    EXPECT_EQ(raw, seen) << "a removed listener hears nothing more";
}

}  // namespace
