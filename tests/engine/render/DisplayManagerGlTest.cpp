/*
 * Runs the display manager with a real window and OpenGL device, and checks that a frame clears
 * the back buffer and that a resized window keeps its aspect. The fixture routes window events to
 * the manager before it creates the window, so a size change reaches the manager once the test has
 * polled and dispatched the events. Without a window or an OpenGL context, the tests are skipped.
 */
#include "engine/app/WindowProcedure.h"
#include "engine/render/DisplayManager.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The display manager on a real window of SDL's offscreen driver.
class DisplayGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Answers each message box with Ok at once, so that a failure while the device is made
        // cannot leave the test waiting for a click.
        Platform::SetMessageBoxHook([](const Platform::MessageBoxRequest&) { return Platform::MessageBoxAnswer::Ok; });
        m_display = std::make_unique<Brimsel::DisplayManagerPC>();
        Brimsel::RouteWindowEvents(*m_display);
        // The first pair of numbers spans the height and the second the width, which gives a
        // window 64 wide and 48 high.
        m_display->SetScreenRect(0, 48, 0, 64);
        m_display->CreateWindowAndDevice(nullptr, "display test", false, 101);
        if (m_display->GetWindow() == nullptr)
            GTEST_SKIP() << "no SDL window can be made here";
        if (m_display->GetDevice() == nullptr)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
    }

    void TearDown() override
    {
        m_display.reset();
        Platform::SetEventPump(nullptr);
        Platform::SetMessageBoxHook({});
    }

    std::vector<Platform::PackedColour> BackBuffer(std::uint32_t& width, std::uint32_t& height)
    {
        std::vector<Platform::PackedColour> pixels;
        // EXPECT is used because a function that returns a value cannot contain an ASSERT.
        EXPECT_TRUE(m_display->GetDevice()->ReadBackBuffer(pixels, width, height));
        return pixels;
    }

    // Built with the fixture, so the variable is already set when SetUp creates the device.
    ScopedEnv m_video{"ZESTREL_VIDEO", "gl"};
    std::unique_ptr<Brimsel::DisplayManagerPC> m_display;
};

TEST_F(DisplayGl, EachFrameClearsTheWholeWindowToTheClearColour)
{
    // The second colour shows that each frame clears anew, since pixels left over from the first
    // would be counted as others.
    for (const std::uint32_t colour : {0xFF336699u, 0xFF000000u}) {
        m_display->SetClearColour(Colour{colour});
        m_display->BeginFrame();
        m_display->EndFrame();
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Read before Present, because the content of a back buffer is not dependable after a
        // swap.
        const std::vector<Platform::PackedColour> pixels = BackBuffer(width, height);
        ASSERT_EQ(width, 64u);
        ASSERT_EQ(height, 48u);
        std::size_t others = 0;
        for (const Platform::PackedColour pixel : pixels)
            others += pixel != colour ? 1 : 0;
        EXPECT_EQ(others, 0u) << std::hex << colour;
        m_display->Present();
        EXPECT_TRUE(m_display->IsDeviceReady());
    }
}

TEST_F(DisplayGl, AWindowDraggedToANewWidthKeepsTheAspect)
{
    Platform::EventPump& pump = Platform::GetEventPump();
    Platform::Event event;
    // Empties the queue of events from the window's creation, so that an old size is not handled
    // after the new one.
    while (pump.Poll(event))
        Platform::DispatchEvent(event);

    // Only the width changes, as when the right edge is dragged: the height follows.
    m_display->GetWindow()->SetClientSize(128, 48);
    // Correcting the height can raise further events, so the queue is drained several times. The
    // 64 by 48 shape at a width of 128 gives 128 * 48 / 64 = 96.
    for (int round = 0; round < 4; ++round) {
        while (pump.Poll(event))
            Platform::DispatchEvent(event);
    }
    EXPECT_EQ(m_display->GetWindow()->GetClientSize().width, 128);
    EXPECT_EQ(m_display->GetWindow()->GetClientSize().height, 96);
    EXPECT_EQ(m_display->GetWidth(), 128);
    EXPECT_EQ(m_display->GetHeight(), 96);
    EXPECT_EQ(m_display->GetPresentParameters().backBufferWidth, 128u);
    EXPECT_TRUE(m_display->IsDeviceReady());
}

}  // namespace
