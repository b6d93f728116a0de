/*
 * Tests the window layer's parts side by side: display modes, message boxes, the cursor count and
 * the null window. With the null backend, SetNullDisplay supplies the modes, desktop mode and
 * bounds that later calls answer from. These settings, like the message box policy and hook,
 * outlast a test, so each test that changes them restores them at its end.
 */
#include "platform/window/Window.h"
#include "platform/window/Cursor.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageBox.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Platform;

TEST(DisplayModes, VirtualDisplaysReportAsSixtyHertzAndThirtyTwoBits)
{
    struct Case {
        std::uint32_t bits, refresh;
        DisplayModeInfo expected;
    };
    // The first case changes both fields: 24 bits become 32 and a refresh rate of 0 becomes 60.
    // The other two pass through unchanged.
    const Case cases[] = {
        {24, 0, {800, 600, 32, 60}},
        {32, 75, {800, 600, 32, 75}},
        {16, 30, {800, 600, 16, 30}},  // low rates stay as they are: the caller filters
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseDisplayMode(800, 600, c.bits, c.refresh), c.expected);
    // 0x10320 is 66336; its low 16 bits are 0x320, a width of 800.
    EXPECT_EQ(NormaliseDisplayMode(0x10320, 600, 32, 60).width, 0x320) << "cut to 16 bits";
}

TEST(DisplayModes, NullBackendAnswersWhatTheTestSets)
{
    // Relies on the default display, so it has to come before SetNullDisplay.
    EXPECT_EQ(ListDisplayModes(), (std::vector<DisplayModeInfo>{{1024, 768, 32, 60}}));
    const std::vector<DisplayModeInfo> modes{{640, 480, 32, 60}, {640, 480, 32, 75}, {640, 480, 32, 60}};
    SetNullDisplay(modes, {640, 480, 32, 75}, {0, 0, 640, 480});
    EXPECT_EQ(ListDisplayModes(), modes) << "listed as the system gives them, duplicates too";
    EXPECT_EQ(GetDesktopDisplayMode(), (DisplayModeInfo{640, 480, 32, 75}));
    EXPECT_EQ(GetDisplayBounds().right, 640);
    ResetNullDisplay();
}

TEST(DisplayModes, OffscreenDriverGivesAUsableList)
{
    std::vector<DisplayModeInfo> modes;
    DisplayModeInfo desktop;
    {
        const ScopedEnv video("ZESTREL_VIDEO", "gl");
        modes = ListDisplayModes();
        desktop = GetDesktopDisplayMode();
    }
    ASSERT_FALSE(modes.empty());
    for (const DisplayModeInfo& mode : modes) {
        EXPECT_GT(mode.width, 0);
        // NormaliseDisplayMode keeps a rate of 30, so the lower bound of 50 is a promise of the
        // list and not of that function.
        EXPECT_GE(mode.refreshRate, 50) << "an unknown rate counts as 60";
    }
    EXPECT_NE(desktop.refreshRate, 0);
    EXPECT_NE(desktop.bitsPerPixel, 24);
}

TEST(MessageBox, PolicyAnswersWithoutBlockingAndAHookReplacesIt)
{
    MessageBoxRequest question;
    question.caption = "Quit?";
    question.text = "Are you sure you want to quit?";
    question.buttons = MessageBoxButtons::YesNo;
    MessageBoxRequest notice;
    notice.buttons = MessageBoxButtons::Ok;

    EXPECT_EQ(ShowMessageBox(question), MessageBoxAnswer::Yes);
    // The policy is Yes at this point, but a box with only an Ok button answers Ok whatever the
    // policy says.
    EXPECT_EQ(ShowMessageBox(notice), MessageBoxAnswer::Ok);
    SetMessageBoxPolicy(MessageBoxAnswer::No);
    EXPECT_EQ(ShowMessageBox(question), MessageBoxAnswer::No);
    EXPECT_EQ(ShowMessageBox(notice), MessageBoxAnswer::Ok);

    std::vector<std::string> seen;
    // The hook holds a reference to seen, so it must be removed before the vector is destroyed.
    SetMessageBoxHook([&seen](const MessageBoxRequest& request) {
        seen.push_back(request.caption);
        return MessageBoxAnswer::Yes;
    });
    EXPECT_EQ(ShowMessageBox(question), MessageBoxAnswer::Yes);
    EXPECT_EQ(seen, std::vector<std::string>{"Quit?"});
    // An empty function removes the hook and the policy decides again; the last check would also
    // pass with the hook still set, since both answer Yes.
    SetMessageBoxHook({});
    SetMessageBoxPolicy(MessageBoxAnswer::Yes);
    EXPECT_EQ(ShowMessageBox(question), MessageBoxAnswer::Yes);
}

TEST(Cursor, CountsShowsAndHides)
{
    // The count belongs to the process, so the checks are relative to where it stood: down to
    // start - 2, then back up to start, where the cursor shows again.
    const int start = GetCursorDisplayCount();
    EXPECT_EQ(ShowSystemCursor(false), start - 1);
    EXPECT_EQ(ShowSystemCursor(false), start - 2);
    EXPECT_FALSE(IsCursorVisible());
    EXPECT_EQ(ShowSystemCursor(true), start - 1);
    EXPECT_FALSE(IsCursorVisible()) << "one show does not undo two hides";
    EXPECT_EQ(ShowSystemCursor(true), start);
    EXPECT_TRUE(IsCursorVisible());
}

TEST(NullWindow, RecordsWhatIsAskedAndCentres)
{
    SetNullDisplay({{1024, 768, 32, 60}}, {1024, 768, 32, 60}, {0, 0, 1024, 768});
    WindowDesc desc;
    desc.title = "Zestrel";
    desc.clientWidth = 640;
    desc.clientHeight = 480;
    auto window = CreateAppWindow(desc);
    auto* null = dynamic_cast<NullWindow*>(window.get());
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->GetTitle(), "Zestrel");
    window->CentreOnDisplay();
    // The free space is halved on each axis: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    EXPECT_EQ(window->GetPosition().x, 192);
    EXPECT_EQ(window->GetPosition().y, 144);
    EXPECT_TRUE(window->SetFullScreen(true, {800, 600, 32, 60}));
    EXPECT_TRUE(window->IsFullScreen());
    // Full screen takes the size of the mode asked for, 800 wide, in place of the 640 of the
    // description.
    EXPECT_EQ(window->GetClientSize().width, 800);
    ResetNullDisplay();
}

}  // namespace
