/*
 * Feeds raw input to the keyboard, mouse and touch devices and compares the events they send with
 * expected text. Key and mouse changes go into the context, touch contacts straight into their
 * device; Poll then turns them into events, and the attached bindings call a handler that appends
 * a line to g_seen. That list is shared by the tests, so it must be emptied before its entries are
 * counted. The last two tests go through InputManager, covering device creation, mapping text,
 * handlers and removal of bindings.
 */
#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"
#include "engine/input/InputDeviceDXKeyboard.h"
#include "engine/input/InputDeviceDXMouse.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/InputManager.h"
#include "engine/input/KeyCodes.h"
#include "platform/input/InputContext.h"
#include "platform/system/ManualClock.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Events as "class:state:code:value:second:stamp" text, for compact expectations.
std::vector<std::string> g_seen;

// Renders a pointer event as in P32:116=100/0@2: state 32, code 116, value 100, second value 0,
// stamp 2. A button event has no values, as in B1:108@0. Both values are cut to whole numbers, so
// a fractional difference would not show in a comparison.
std::string Describe(const InputEvent& e)
{
    const bool pointer = (e.type & 0xFFFF0000u) == kInputClassPointer;
    std::string text = pointer ? "P" : "B";
    text += std::to_string(e.type & 0xFFFFu) + ":";
    if (pointer)
        text += std::to_string(e.pointerCode) + "=" + std::to_string(static_cast<int>(e.value)) + "/" +
            std::to_string(static_cast<int>(e.secondValue));
    else
        text += std::to_string(e.keyCode);
    return text + "@" + std::to_string(e.stamp);
}

bool Record(InputEvent* event)
{
    g_seen.push_back(Describe(*event));
    return true;
}

// The mouse-axis bindings also fire for every code sharing a bit with them;
// only their own events are recorded here.
bool RecordMouseAxis(InputEvent* event)
{
    // Code 116 shares bit 16 with 153, so a touch move also arrives here through the mouse
    // binding. Its own exact binding records it already; without this test it would appear twice.
    if (event->pointerCode == kKeyMouseAxisX || event->pointerCode == kKeyMouseAxisY)
        g_seen.push_back(Describe(*event));
    return true;
}

// A binding per state that accepts every event of the classes, so the tests
// see exactly what a device dispatches.
class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        m_context.SetClientSize(640, 480);
        m_context.SetTouchAvailable(true);
        for (std::uint32_t code = 1; code <= 187; ++code) {
            // Mask 0xF takes in states 1, 2, 4 and 8: pressed, down, released and up.
            m_bindings.push_back(Binding(kInputClassButton | 0xF, 0, code));
            if (code >= kKeyTouch1)
                m_bindings.push_back(Binding(kInputClassPointer | kInputMove, static_cast<std::uint16_t>(code), 0));
        }
        // One binding serves both axes: 117 contains the bits of 116, so Y moves match it too. A
        // second one would record moves twice.
        m_bindings.push_back(Binding(kInputClassPointer | kInputMove, kKeyMouseAxisX, 0, &RecordMouseAxis));
    }

    static InputBinding Binding(std::uint32_t mask, std::uint16_t pointerCode, std::uint32_t buttonCode,
                                bool (*handler)(InputEvent*) = &Record)
    {
        InputBinding b;
        b.action = 1;
        b.mask = mask;
        b.pointerCode = pointerCode;
        b.buttonCode = buttonCode;
        b.handler = Brimsel::Delegate1<bool, InputEvent*>(handler);
        return b;
    }

    void Attach(Brimsel::InputDevice& device)
    {
        // Devices receive addresses of elements inside the vector. It is filled in SetUp and must
        // not grow afterwards, or those addresses would dangle.
        for (InputBinding& b : m_bindings)
            device.AddBinding(&b);
    }

    Platform::ScopedManualClock m_clock;
    Platform::InputContext m_context;
    std::vector<InputBinding> m_bindings;
};

TEST_F(InputDevicesTest, KeyboardHeldKeyGivesPressedThenDownEveryPollThenReleased)
{
    Brimsel::InputDeviceDXKeyboard keyboard(&m_context);
    keyboard.Create();
    Attach(keyboard);
    // Scan code 0x1E is 30; the events carry engine code 31.
    m_context.Feed().KeyChanged(0x1E, true);  // A
    keyboard.Poll(1.5f);
    keyboard.Poll(1.0f);
    m_context.Feed().KeyChanged(0x1E, false);
    keyboard.Poll(0.25f);
    // Stamps are the summed poll times cut to whole numbers: 1.5 gives 1, then 2.5 and 2.75 both
    // give 2.
    const std::vector<std::string> expected = {"B2:31@1", "B1:31@1", "B2:31@2", "B4:31@2"};
    EXPECT_EQ(g_seen, expected);
}

TEST_F(InputDevicesTest, MouseClickDoublesButtonOneAndStepsTheTouchIndex)
{
    Brimsel::InputDeviceDXMouse mouse(&m_context);
    mouse.Create();
    Attach(mouse);
    // Sixteen clicks take the touch index through a full turn: 1 after the first, 15 after the
    // fifteenth, 0 after the last.
    for (int click = 0; click < 16; ++click) {
        // Press and release are both fed before the poll, so the button is already up when it
        // runs. The click has to come from buffered changes, not from the button's current state.
        m_context.Feed().MouseButtonChanged(0, true);
        m_context.Feed().MouseButtonChanged(0, false);
        g_seen.clear();
        mouse.Poll(0.0f);
        ASSERT_EQ(g_seen.size(), 4u);
        EXPECT_EQ(g_seen[0].substr(0, 6), "B1:108");
        EXPECT_EQ(g_seen[1].substr(0, 6), "B1:108");
        EXPECT_EQ(g_seen[2].substr(0, 6), "B4:108");
        EXPECT_EQ(g_seen[3].substr(0, 6), "B4:108");
        EXPECT_EQ(mouse.GetTouchIndex(), (click + 1) % 16);
    }
}

TEST_F(InputDevicesTest, MouseMovesClampToTheClientAreaAndDriveTheTouchPointWhileButtonOneIsDown)
{
    Brimsel::InputDeviceDXMouse mouse(&m_context);
    mouse.Create();
    Attach(mouse);
    // Both coordinates lie outside the 640 by 480 client area. X is raised to 0 and Y lowered to
    // 480, the size itself rather than 479.
    m_context.Feed().CursorAt(-30, 900);
    m_context.Feed().MouseMoved(-5, 5);
    mouse.Poll(2.0f);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"P32:116=0/0@2", "P32:117=480/0@2"}));

    g_seen.clear();
    m_context.Feed().MouseButtonChanged(0, true);
    m_context.Feed().CursorAt(100, 50);
    // Y has not moved, yet the expected list has an event for both axes; the values are cursor
    // positions, not these deltas.
    m_context.Feed().MouseMoved(3, 0);
    mouse.Poll(0.0f);
    // Codes 153, 169 and 137 are the X axis, Y axis and contact of touch index 0. Stamp 2 is the
    // time polled so far, while the two presses carry 0.
    const std::vector<std::string> expected = {
        "B1:108@0",       "B1:108@0", "P32:116=100/0@2", "P32:117=50/0@2", "P32:153=100/0@2",
        "P32:169=50/0@2", "B2:108@2", "P32:153=100/0@0", "P32:169=50/0@0", "B2:137@2"};
    EXPECT_EQ(g_seen, expected);
}

TEST_F(InputDevicesTest, MouseIsQuietWhileATouchContactIsActive)
{
    Brimsel::InputDevicePCTouch touch(&m_context);
    // The mouse is built from the context alone, so the touch device is published here before the
    // mouse polls.
    Brimsel::InputDevicePCTouch::SetGlobal(&touch);
    Brimsel::InputDeviceDXMouse mouse(&m_context);
    mouse.Create();
    mouse.SetDeferToTouch(true);
    // Bindings go to the mouse only. Touch events are not recorded, so an empty g_seen speaks for
    // the mouse.
    Attach(mouse);
    touch.AddContact(7, Brimsel::InputDevicePCTouch::kContactDown, 10, 20);
    touch.Poll(0.0f);
    m_context.Feed().MouseButtonChanged(0, true);
    mouse.Poll(0.0f);
    EXPECT_TRUE(g_seen.empty());

    touch.AddContact(7, Brimsel::InputDevicePCTouch::kContactUp, 10, 20);
    touch.Poll(0.0f);
    mouse.Poll(0.0f);
    EXPECT_FALSE(g_seen.empty()) << "the buffered click arrives once the touch has ended";
    // The touch device is a local, so the global pointer must be cleared before it goes out of
    // scope. The checks above use EXPECT, which lets a failing test still get here.
    Brimsel::InputDevicePCTouch::SetGlobal(nullptr);
}

TEST_F(InputDevicesTest, TouchContactsStartMoveEndAndRestart)
{
    Brimsel::InputDevicePCTouch touch(&m_context);
    Attach(touch);
    touch.AddContact(5, Brimsel::InputDevicePCTouch::kContactDown, 10, 20);
    touch.Poll(0.0f);
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0], "P32:153=10/0@0");
    EXPECT_EQ(g_seen[1], "P32:169=20/0@0");
    EXPECT_EQ(g_seen[2].substr(0, 6), "B1:137");
    EXPECT_EQ(g_seen[3].substr(0, 6), "B2:137");
    EXPECT_EQ(g_seen[2].substr(6), g_seen[3].substr(6)) << "pressed and down share a stamp";

    g_seen.clear();
    touch.AddContact(5, Brimsel::InputDevicePCTouch::kContactMove, 15, 18);
    touch.Poll(3.0f);
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0], "B2:137@3") << "held contacts send down before the new contacts apply";
    // The second value is the change since the last position: 15 - 10 = 5 for X and 18 - 20 = -2
    // for Y.
    EXPECT_EQ(g_seen[1].substr(0, 12), "P32:153=15/5");
    EXPECT_EQ(g_seen[2].substr(0, 13), "P32:169=18/-2");

    // A down for an identifier still down ends it and starts it again.
    g_seen.clear();
    touch.AddContact(9, Brimsel::InputDevicePCTouch::kContactDown, 1, 1);
    touch.AddContact(5, Brimsel::InputDevicePCTouch::kContactDown, 2, 2);
    touch.Poll(0.0f);
    std::vector<std::string> codes;
    for (const std::string& e : g_seen)
        codes.push_back(e.substr(0, e.find('=') != std::string::npos ? e.find('=') : e.find('@')));
    // Contact 5 sends its held event first. Contact 9 then takes the next index, hence 154, 170
    // and 138. The repeated down for 5 sends released (4) and up (8), then starts again on the
    // same index, so two contacts remain.
    const std::vector<std::string> expected = {"B2:137", "P32:154", "P32:170", "B1:138", "B2:138", "B4:137",
                                               "B8:137", "P32:153", "P32:169", "B1:137", "B2:137"};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(touch.ActiveContactCount(), 2);
}

TEST_F(InputDevicesTest, ANinthContactIsDroppedAndUnavailableTouchCountsNothing)
{
    Brimsel::InputDevicePCTouch touch(&m_context);
    for (int id = 0; id < 9; ++id)
        touch.AddContact(id, Brimsel::InputDevicePCTouch::kContactDown, 0, 0);
    touch.Poll(0.0f);
    EXPECT_EQ(touch.ActiveContactCount(), 8);
    touch.AddContact(8, Brimsel::InputDevicePCTouch::kContactUp, 0, 0);  // never started
    touch.AddContact(3, Brimsel::InputDevicePCTouch::kContactUp, 0, 0);
    touch.Poll(0.0f);
    // Identifier 8 found no room among the eight, so its up changes nothing; the up for 3 takes
    // the count from 8 to 7.
    EXPECT_EQ(touch.ActiveContactCount(), 7);
    m_context.SetTouchAvailable(false);
    EXPECT_EQ(touch.ActiveContactCount(), 0);
    touch.Reset();
    m_context.SetTouchAvailable(true);
    // Touch is available again, so this zero cannot come from the switch: Reset has dropped the
    // seven contacts.
    EXPECT_EQ(touch.ActiveContactCount(), 0);
}

TEST(InputManager, DevicesBindingsAndSets)
{
    g_seen.clear();
    Brimsel::InputManager manager;
    Platform::SetInputContextCanOpen(false);
    manager.CreateDevices();
    EXPECT_TRUE(manager.GetDevices().empty()) << "no input context, no devices";
    const std::string text = "Fire: Space; pressed\nLook: MouseAxisX; move\n";
    manager.LoadMappingText(text.data(), text.size());
    EXPECT_EQ(manager.GetBindingCount(), 2u);
    manager.Shutdown();
    EXPECT_EQ(manager.GetBindingCount(), 0u);

    Platform::SetInputContextCanOpen(true);
    Platform::InputContext* context = Platform::OpenInputContext();
    context->SetTouchAvailable(true);
    manager.CreateDevices();
    ASSERT_EQ(manager.GetDevices().size(), 3u);
    EXPECT_EQ(manager.GetDevices()[0]->GetDeviceType(), Brimsel::InputDevice::kKeyboard);
    EXPECT_EQ(manager.GetDevices()[1]->GetDeviceType(), Brimsel::InputDevice::kTouch);
    EXPECT_EQ(manager.GetDevices()[2]->GetDeviceType(), Brimsel::InputDevice::kMouse);

    manager.LoadMappingText(text.data(), text.size());
    manager.BindAction(HashNameLower("fire"), Brimsel::Delegate1<bool, InputEvent*>(&Record));
    // Scan code 0x39 is 57 and arrives as code 58. The key stays held, but the binding asks for
    // pressed alone, so no down event is recorded.
    context->Feed().KeyChanged(0x39, true);
    manager.PollDevices(0.0f);
    EXPECT_EQ(g_seen, std::vector<std::string>{"B1:58@0"}) << "only the bound action fires";

    // Bindings are removed by the hash of their mapping file's name. Text loaded directly counts
    // as Input/Input.txt, so the other name removes nothing.
    manager.RemoveBindings(HashNameLower("Input/PauseMenu.txt"));
    EXPECT_EQ(manager.GetBindingCount(), 2u);
    manager.RemoveBindings(HashNameLower("Input/Input.txt"));
    EXPECT_EQ(manager.GetBindingCount(), 0u);
    for (const auto& device : manager.GetDevices())
        EXPECT_TRUE(device->GetBindings().empty());
    manager.Shutdown();
}

}  // namespace

namespace {

TEST(InputManager, LoadMappingsReadsTheMappingFileThroughTheFileSystems)
{
    Brimsel::InputManager manager;
    // Clears mounts left by earlier tests, which could otherwise supply a mapping file and break
    // the first check.
    FileSystemList::UnmountAll();
    EXPECT_FALSE(manager.LoadMappings()) << "no file, no bindings";
    EXPECT_EQ(manager.GetBindingCount(), 0u);

    const TempFolder root;
    WriteBytes(root / "Input/Input.txt", "A: Q; pressed\n\nB: W; down");
    // Declared after the folder, so it is destroyed first, while the folder still exists.
    const MountedFolder mounted(root.Path());

    EXPECT_TRUE(manager.LoadMappings());
    EXPECT_EQ(manager.GetBindingCount(), 2u) << "the blank line adds no second copy";
}

}  // namespace
