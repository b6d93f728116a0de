/*
 * Drives a DisplayManagerPC on the null graphics backend and checks what reaches the device, the
 * window, the game and the user. A test sets the manager up, calls its frame methods or dispatches
 * platform events, then reads the outcome from the device's call log, its present and reset
 * counts, the recorded message boxes or the event queue. The null display, message box hook, event
 * pump, global touch device and cursor counter outlive a single object, so tests put back what
 * they change. In the frame loop BeginFrame and EndFrame bracket the scene, and Present is where a
 * lost device is polled and reset.
 */
#include "engine/render/DisplayManager.h"
#include "engine/app/BrimselGame.h"
#include "engine/app/WindowProcedure.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/KeyCodes.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "platform/input/InputContext.h"
#include "platform/system/ManualClock.h"
#include "platform/window/Cursor.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::DeviceCallKind;
using Platform::DeviceCallRecord;
using Platform::RenderState;
using Platform::SamplerState;
using Platform::TextureStageState;

class CountingGame final : public Brimsel::BrimselGame {
public:
    // Counts without calling the base class, so the focus test sees the bare calls and no real
    // game has to be running.
    void Suspend() override { ++suspends; }
    void Resume() override { ++resumes; }
    int suspends = 0;
    int resumes = 0;
};

// The payload depends on the type: WindowResized carries the client width and height in a and b,
// TouchContact the system contact number in a, the phase in b and the position in x and y. Events
// without a payload leave them zero.
Platform::Event MakeEvent(Platform::EventType type, std::int32_t a = 0, std::int32_t b = 0, float x = 0.0f,
                          float y = 0.0f)
{
    Platform::Event event;
    event.type = type;
    event.a = a;
    event.b = b;
    event.x = x;
    event.y = y;
    return event;
}

// A display manager of its own per test on the null backend, a manual clock,
// an event queue the test reads, and message boxes answered by the test.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears display modes that an earlier test may have set, before anything reads them.
        Platform::ResetNullDisplay();
        // DispatchEvent takes no target, so this is what makes dispatched window events arrive at
        // this test's manager.
        Brimsel::RouteWindowEvents(*m_display);
        auto pump = std::make_unique<Platform::NullEventPump>();
        // The plain pointer has to be taken before the move below hands ownership to the platform.
        // It may be used until TearDown replaces the pump.
        m_pump = pump.get();
        Platform::SetEventPump(std::move(pump));
        // The hook captures the fixture, so it must be removed before the fixture dies. It reads
        // m_answer when a box is shown, so a test may choose the answer at any point before the
        // event that asks.
        Platform::SetMessageBoxHook([this](const Platform::MessageBoxRequest& request) {
            m_boxes.push_back(request);
            return m_answer;
        });
    }

    void TearDown() override
    {
        // The manager goes first, while the hook and the pump it may use are still installed.
        m_display.reset();
        Platform::SetMessageBoxHook({});
        Platform::SetEventPump(nullptr);
        Platform::SetNullDeviceCreationFails(false);
        Platform::ResetNullDisplay();
    }

    // The rectangle is stored before creation, so the window and back buffer start at 640 x 480.
    // With device creation made to fail this still returns the manager, then with a window but a
    // null device.
    Brimsel::DisplayManagerPC& Create(bool fullScreen = false)
    {
        m_display->SetScreenRect(0, 480, 0, 640);
        m_display->CreateWindowAndDevice(nullptr, "Zestrel", fullScreen, 101);
        return *m_display;
    }

    // Needs a device to exist. The cast reaches the null backend's own interface: the call log,
    // the counts and the simulated loss and reset failures.
    Platform::NullGraphicsDevice& Device()
    {
        auto* device = dynamic_cast<Platform::NullGraphicsDevice*>(m_display->GetDevice());
        EXPECT_NE(device, nullptr);
        return *device;
    }

    // Needs CreateWindowAndDevice first, because the manager's window is null until then.
    Platform::Window& Window() { return *m_display->GetWindow(); }

    // Takes events off the queue up to the first Quit and drops those before it, so a second call
    // does not find the same Quit again.
    bool QuitPosted()
    {
        Platform::Event event;
        while (m_pump->Poll(event)) {
            if (event.type == Platform::EventType::Quit)
                return true;
        }
        return false;
    }

    std::size_t CountCalls(DeviceCallKind kind)
    {
        std::size_t count = 0;
        for (const DeviceCallRecord& record : Device().GetCallLog())
            count += record.kind == kind ? 1 : 0;
        return count;
    }

    // Sleeps are added up on this clock instead of being waited for, which lets the lost device
    // test check an exact number of milliseconds.
    Platform::ScopedManualClock m_clock;
    Platform::NullEventPump* m_pump = nullptr;
    // Declared ahead of m_display, so the variable is set when the manager is constructed and is
    // restored only after the manager has gone.
    ScopedEnv m_video{"ZESTREL_VIDEO", "null"};
    std::vector<Platform::MessageBoxRequest> m_boxes;
    Platform::MessageBoxAnswer m_answer = Platform::MessageBoxAnswer::Yes;
    std::unique_ptr<Brimsel::DisplayManagerPC> m_display = std::make_unique<Brimsel::DisplayManagerPC>();
};

TEST_F(DisplayTest, DefaultsScreenRectAndSamplerCodes)
{
    // No window is created in this test: the defaults, the rectangle and the target aspect all
    // work on the manager alone.
    Brimsel::DisplayManagerPC& display = *m_display;
    EXPECT_FLOAT_EQ(display.GetAspectRatio(), 1.3333334f);
    EXPECT_FLOAT_EQ(display.GetInverseAspectRatio(), 0.75f);
    EXPECT_FLOAT_EQ(display.GetTargetAspectRatio(), 4.0f / 3.0f);
    EXPECT_EQ(display.GetClearColour().argb, 0xFF000000u);
    EXPECT_EQ(display.GetAmbientColour().argb, 0xFF000000u);
    EXPECT_EQ(display.GetLightDirection().y, -10.0f);
    EXPECT_STREQ(display.GetTextureNamePrefix(), "");
    EXPECT_FALSE(display.IsHighDefinition());

    // The arguments come as top, bottom, left, right, but ScreenRect lists left, top, right,
    // bottom. So the width is 660 - 20 = 640 and the height 490 - 10 = 480.
    display.SetScreenRect(10, 490, 20, 660);  // top, bottom, left, right
    EXPECT_EQ(display.GetScreenRect(), (Brimsel::ScreenRect{20, 10, 660, 490}));
    EXPECT_EQ(display.GetWidth(), 640);
    EXPECT_EQ(display.GetHeight(), 480);

    // The two integers must be divided as floats: 16 / 10 has to give 1.6, where an integer
    // division would give 1.
    display.SetAspectRatio(16, 10);
    EXPECT_FLOAT_EQ(display.GetTargetAspectRatio(), 1.6f);

    // Linear magnification and minification, clamped U and V.
    EXPECT_EQ(display.GetMagFilter(), 2u);
    EXPECT_EQ(display.GetMinFilter(), 2u);
    EXPECT_EQ(display.GetAddressU(), 3u);
    EXPECT_EQ(display.GetAddressV(), 3u);
}

TEST_F(DisplayTest, CreationMakesACentredWindowAndAClearedDevice)
{
    Brimsel::DisplayManagerPC& display = Create();
    ASSERT_NE(display.GetWindow(), nullptr);
    EXPECT_EQ(Window().GetTitle(), "Zestrel");
    EXPECT_EQ(Window().GetClientSize().width, 640);
    EXPECT_EQ(Window().GetClientSize().height, 480);
    EXPECT_FALSE(Window().IsFullScreen());
    // Centred on the 1024 x 768 null display.
    EXPECT_EQ(Window().GetPosition().x, 192);
    // Each offset is half of the space left over: (1024 - 640) / 2 = 192 across and (768 - 480) /
    // 2 = 144 down.
    EXPECT_EQ(Window().GetPosition().y, 144);
    EXPECT_TRUE(display.IsDeviceReady());
    EXPECT_TRUE(display.IsWindowAndDeviceCreated());
    EXPECT_TRUE(m_boxes.empty());

    const Platform::PresentParameters& parameters = display.GetPresentParameters();
    EXPECT_EQ(parameters.backBufferWidth, 640u);
    EXPECT_EQ(parameters.backBufferHeight, 480u);
    EXPECT_FALSE(parameters.fullScreen);
    // A windowed device asks for no particular rate; the full screen test expects 60 in the same
    // field.
    EXPECT_EQ(parameters.refreshRate, 0u);
    EXPECT_TRUE(parameters.vsync);
    EXPECT_EQ(Device().GetPresentParameters(), parameters);
    // The whole log is compared, so creation may make this one logged call and no other. Its flags
    // and colour differ from the clear in BeginFrame, which passes 3 and the clear colour.
    const std::vector<DeviceCallRecord> cleared = {{DeviceCallKind::Clear, 0, 7, 0x00000000u}};
    EXPECT_EQ(Device().GetCallLog(), cleared);

    // A window that needs drawing again shows the last frame at once.
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowExposed));
    // A total of 1 also shows that creation itself presented nothing.
    EXPECT_EQ(Device().GetPresentCount(), 1);
}

TEST_F(DisplayTest, FullScreenCreationAsksForSixtyHertzAtTheScreenSize)
{
    // Create would force 640 x 480, so this test sets its own rectangle and creates the window
    // directly.
    m_display->SetScreenRect(0, 600, 0, 800);
    m_display->CreateWindowAndDevice(nullptr, "Zestrel", true, 101);
    EXPECT_TRUE(Window().IsFullScreen());
    EXPECT_EQ(m_display->GetPresentParameters().refreshRate, 60u);
    EXPECT_TRUE(m_display->GetPresentParameters().fullScreen);
    EXPECT_EQ(m_display->GetPresentParameters().backBufferWidth, 800u);
    EXPECT_EQ(m_display->GetPresentParameters().backBufferHeight, 600u);
}

TEST_F(DisplayTest, BeginFrameSetsItsStateBlockInOrderAndEndFrameClosesTheScene)
{
    Brimsel::DisplayManagerPC& display = Create();
    // The two colours differ, so the log shows which one each state took: the clear colour must
    // turn up in both the clear and the fog colour, the ambient colour in the Ambient state alone.
    display.SetClearColour(Colour{0xFF102030u});
    display.SetAmbientColour(Colour{0xFF405060u});
    display.SetLightDirection(Vector3{1.0f, 2.0f, 3.0f});
    // Drops the clear made at creation, so the log starts at BeginFrame.
    Device().ClearLogs();

    display.BeginFrame();
    display.BeginFrame();  // already open: nothing more

    using K = DeviceCallKind;
    // These helpers build records in the log's field order: kind, stage or sampler number, state,
    // value. Render states belong to no stage, so their second field is 0.
    const auto rs = [](RenderState state, std::uint32_t value) {
        return DeviceCallRecord{K::RenderState, 0, static_cast<std::uint32_t>(state), value};
    };
    const auto ts = [](int stage, TextureStageState state, std::uint32_t value) {
        return DeviceCallRecord{K::TextureStageState, stage, static_cast<std::uint32_t>(state), value};
    };
    const auto ss = [](int sampler, SamplerState state, std::uint32_t value) {
        return DeviceCallRecord{K::SamplerState, sampler, static_cast<std::uint32_t>(state), value};
    };
    // Vectors compare element by element, so moving a state in BeginFrame fails here even when the
    // final device state is the same. State values are 32-bit integers, hence the fog distances
    // appear as the raw bits of their floats. Both samplers get addressing code 1, although the
    // manager's default addressing code is 3.
    const std::vector<DeviceCallRecord> expected = {
        {K::BeginScene, 0, 0, 0},
        {K::Clear, 0, 3, 0xFF102030u},
        rs(RenderState::Ambient, 0xFF405060u),
        {K::Light, 0, 0, 0},
        {K::LightEnable, 0, 0, 1},
        rs(RenderState::FogVertexMode, 3),
        rs(RenderState::FogColor, 0xFF102030u),
        rs(RenderState::FogStart, Platform::FloatBits(1000.0f)),
        rs(RenderState::FogEnd, Platform::FloatBits(1000000.0f)),
        rs(RenderState::Lighting, 1),
        rs(RenderState::FogEnable, 0),
        rs(RenderState::CullMode, 1),
        rs(RenderState::ZEnable, 1),
        rs(RenderState::ZWriteEnable, 1),
        rs(RenderState::AlphaTestEnable, 0),
        rs(RenderState::ColorWriteEnable, 15),
        rs(RenderState::DitherEnable, 0),
        rs(RenderState::AlphaBlendEnable, 1),
        rs(RenderState::BlendOp, 1),
        rs(RenderState::SrcBlend, 5),
        rs(RenderState::DestBlend, 6),
        rs(RenderState::ZFunc, 4),
        rs(RenderState::AlphaFunc, 7),
        rs(RenderState::AlphaRef, 0),
        rs(RenderState::StencilEnable, 0),
        rs(RenderState::SpecularEnable, 1),
        rs(RenderState::NormalizeNormals, 1),
        rs(RenderState::AmbientMaterialSource, 1),
        ts(0, TextureStageState::TextureTransformFlags, 2),
        ts(0, TextureStageState::TexCoordIndex, 0),
        ts(0, TextureStageState::ColorOp, 4),
        ts(0, TextureStageState::AlphaOp, 4),
        ts(1, TextureStageState::TextureTransformFlags, 2),
        ts(1, TextureStageState::TexCoordIndex, 0),
        ss(0, SamplerState::MagFilter, 2),
        ss(0, SamplerState::MinFilter, 2),
        ss(0, SamplerState::MipFilter, 2),
        ss(0, SamplerState::AddressU, 1),
        ss(0, SamplerState::AddressV, 1),
        ss(1, SamplerState::MagFilter, 2),
        ss(1, SamplerState::MinFilter, 2),
        ss(1, SamplerState::MipFilter, 2),
        ss(1, SamplerState::AddressU, 1),
        ss(1, SamplerState::AddressV, 1),
        rs(RenderState::TextureFactor, 0),
    };
    EXPECT_EQ(Device().GetCallLog(), expected);

    // The light as the device keeps it.
    const Platform::Light light = Device().GetLight(0);
    EXPECT_EQ(light.type, Platform::LightType::Directional);
    // Black diffuse and specular with white ambient make the light add the same amount to a
    // surface whichever way it faces.
    EXPECT_EQ(light.diffuse, (Platform::ColourValue{0, 0, 0, 1}));
    EXPECT_EQ(light.specular, (Platform::ColourValue{0, 0, 0, 1}));
    EXPECT_EQ(light.ambient, (Platform::ColourValue{1, 1, 1, 1}));
    // The vector arrives as it was set, without being normalised: (1, 2, 3) has a length of about
    // 3.74.
    EXPECT_EQ(light.direction, (Platform::Float3{1, 2, 3}));
    EXPECT_EQ(light.range, 100000.0f);
    EXPECT_EQ(light.attenuation0, 0.0f);
    EXPECT_TRUE(Device().IsLightEnabled(0));
    EXPECT_TRUE(Device().IsInScene());

    // During the frame the light direction stays as it was.
    display.SetLightDirection(Vector3{9.0f, 9.0f, 9.0f});
    // The call was ignored, not postponed: the same value has to be set again after EndFrame
    // before it shows.
    EXPECT_EQ(display.GetLightDirection().x, 1.0f);

    Device().ClearLogs();
    display.EndFrame();
    display.EndFrame();  // no frame open: nothing
    const std::vector<DeviceCallRecord> ended = {{K::EndScene, 0, 0, 0}};
    EXPECT_EQ(Device().GetCallLog(), ended);
    display.SetLightDirection(Vector3{9.0f, 9.0f, 9.0f});
    EXPECT_EQ(display.GetLightDirection().x, 9.0f);

    // With no frame open these still go straight to the device, so a caller may change depth
    // states at any time after creation. The next BeginFrame sets both back to 1.
    display.SetDepthTest(false);
    display.SetDepthWrite(false);
    EXPECT_EQ(Device().GetRenderState(RenderState::ZEnable), 0u);
    EXPECT_EQ(Device().GetRenderState(RenderState::ZWriteEnable), 0u);
}

TEST_F(DisplayTest, ALostDeviceSkipsFramesUntilAResetWorks)
{
    Brimsel::DisplayManagerPC& display = Create();
    // One reference serves for the whole test because a reset works on the same device object and
    // does not replace it.
    Platform::NullGraphicsDevice& device = Device();
    display.Present();
    EXPECT_EQ(device.GetPresentCount(), 1);

    device.SimulateDeviceLost();
    // This Present finds the device lost, marks it not ready and sleeps 50 ms. The present count
    // stays at 1 and no reset is tried yet.
    display.Present();
    EXPECT_FALSE(display.IsDeviceReady());
    EXPECT_EQ(m_clock->SleptMilliseconds(), 50u);
    EXPECT_EQ(device.GetPresentCount(), 1) << "a lost device is only polled";

    // While lost a frame opens and closes without a scene.
    device.ClearLogs();
    display.BeginFrame();
    // EndFrame must leave the frame closed even though no scene was opened, otherwise the manager
    // would still count as being in a frame after the device returns.
    display.EndFrame();
    EXPECT_TRUE(device.GetCallLog().empty());
    EXPECT_FALSE(display.IsInFrame());

    // Restorable, but the reset fails: still lost, tried again next frame.
    device.SimulateDeviceRestorable();
    device.SetResetFails(true);
    // Each Present makes one reset attempt, so two failures give a count of 2, and the manager
    // stays not ready in between.
    display.Present();
    display.Present();
    EXPECT_EQ(device.GetResetCount(), 2);
    EXPECT_FALSE(display.IsDeviceReady());

    device.SetResetFails(false);
    // The third attempt succeeds. The total of 2 presents at the end means that, of this call and
    // the last one, just one showed a frame.
    display.Present();
    EXPECT_EQ(device.GetResetCount(), 3);
    EXPECT_TRUE(display.IsDeviceReady());
    EXPECT_EQ(device.GetPresentParameters(), display.GetPresentParameters());
    EXPECT_EQ(m_clock->SleptMilliseconds(), 50u) << "only lost frames sleep";

    // The reset wiped the states; the next frame sets its block again.
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    // Nothing has to restore states by hand after a reset, since BeginFrame writes its full block
    // for each frame it opens on a ready device.
    display.BeginFrame();
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_TRUE(device.IsInScene());
    display.EndFrame();
    display.Present();
    EXPECT_EQ(device.GetPresentCount(), 2);
}

TEST_F(DisplayTest, WithoutADeviceEveryDeviceCallDoesNothingAndTheUserIsToldOnce)
{
    // Has to come before Create, which is where the device is made. TearDown switches the failure
    // off again for later tests.
    Platform::SetNullDeviceCreationFails(true);
    Brimsel::DisplayManagerPC& display = Create();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Hardware not supported");
    EXPECT_EQ(m_boxes[0].text,
              "Required shader model isn't supported by the current hardware, reverting to reference device!");
    EXPECT_EQ(m_boxes[0].icon, Platform::MessageBoxIcon::Error);
    // The quit question is owned by the window, this message is not.
    EXPECT_FALSE(m_boxes[0].ownedByWindow);

    EXPECT_NE(display.GetWindow(), nullptr) << "the window stays, without a device";
    EXPECT_EQ(display.GetDevice(), nullptr);
    EXPECT_FALSE(display.IsDeviceReady());
    EXPECT_FALSE(display.IsWindowAndDeviceCreated());

    display.SetDepthTest(true);
    display.SetDepthWrite(true);
    // The colour is stored in the manager even though there is no device to pass it to.
    display.SetAmbientColour(Colour{0xFFFFFFFFu});
    EXPECT_EQ(display.GetAmbientColour().argb, 0xFFFFFFFFu);
    // Two rounds, so a message repeated per frame would raise the box count checked at the end
    // above 1.
    for (int frame = 0; frame < 2; ++frame) {
        display.BeginFrame();
        display.EndFrame();
        display.Present();
    }
    // With a device these three calls would present or reset it. Here they must pass over the null
    // pointer and must not try to create a device again.
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowExposed));
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowResized, 800, 600));
    display.SetScreenRect(0, 600, 0, 800);
    EXPECT_EQ(display.GetDevice(), nullptr);
    EXPECT_EQ(m_boxes.size(), 1u);
}

// One row of the close test: the window mode and the user's answer go in, asked and quits are
// expected. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct CloseCase {
    const char* name;
    bool fullScreen;
    Platform::MessageBoxAnswer answer;
    bool asked;
    bool quits;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseConfirmation : public DisplayTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseConfirmation, AsksInAWindowAndQuitsOnYesOnly)
{
    const CloseCase& c = GetParam();
    // The hook hands this out when the box appears, so it must be set before the event is
    // dispatched.
    m_answer = c.answer;
    Create(c.fullScreen);
    Platform::DispatchEvent(MakeEvent(Platform::EventType::CloseRequested));
    // An ASSERT, because the checks below index m_boxes[0] and must not run when no box was
    // recorded.
    ASSERT_EQ(m_boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(m_boxes[0].caption, "Quit?");
        EXPECT_EQ(m_boxes[0].text, "Are you sure you want to quit?");
        EXPECT_EQ(m_boxes[0].buttons, Platform::MessageBoxButtons::YesNo);
        EXPECT_EQ(m_boxes[0].icon, Platform::MessageBoxIcon::Information);
        EXPECT_TRUE(m_boxes[0].ownedByWindow);
    }
    // In the full screen row the prepared answer is No and a Quit is still expected, which shows
    // that full screen closes without asking.
    EXPECT_EQ(QuitPosted(), c.quits);
    EXPECT_NE(m_display->GetWindow(), nullptr) << "a refused close leaves everything running";
}

INSTANTIATE_TEST_SUITE_P(Display, CloseConfirmation,
                         ::testing::Values(CloseCase{"WindowedYes", false, Platform::MessageBoxAnswer::Yes, true, true},
                                           CloseCase{"WindowedNo", false, Platform::MessageBoxAnswer::No, true, false},
                                           CloseCase{"FullScreen", true, Platform::MessageBoxAnswer::No, false, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) { return param.param.name; });

TEST_F(DisplayTest, ResizingKeepsTheTargetAspectAndRebuildsTheDeviceOnce)
{
    Brimsel::DisplayManagerPC& display = Create();
    // Resets are counted from here, so the test does not depend on how many creation needs.
    const int resetsBefore = Device().GetResetCount();

    // Both sides dragged to 800 x 500: the width wins at 4:3.
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowResized, 800, 500));
    // The old width was 640, so the width has changed and decides: 800 / (4 / 3) = 600 replaces
    // the reported height of 500.
    EXPECT_EQ(Window().GetClientSize().width, 800);
    EXPECT_EQ(Window().GetClientSize().height, 600);
    EXPECT_EQ(display.GetScreenRect(), (Brimsel::ScreenRect{0, 0, 800, 600}));
    EXPECT_EQ(Device().GetResetCount(), resetsBefore + 1);
    EXPECT_EQ(display.GetPresentParameters().backBufferWidth, 800u);
    EXPECT_EQ(display.GetPresentParameters().backBufferHeight, 600u);

    // The window reports the corrected size back: nothing changes.
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowResized, 800, 600));
    // Without this the correction would feed itself, as resizing the window from inside the
    // handler can raise another resize event.
    EXPECT_EQ(Device().GetResetCount(), resetsBefore + 1);

    // Only the height dragged: the width follows.
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowResized, 800, 300));
    // The width is still 800, as before, so the height decides: 300 x 4 / 3 = 400.
    EXPECT_EQ(display.GetScreenRect(), (Brimsel::ScreenRect{0, 0, 400, 300}));

    // Minimising leaves the rectangle alone.
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowResized, 0, 0));
    // A size of 0 x 0 taken at face value would lose the size to return to and ask for an empty
    // back buffer.
    EXPECT_EQ(display.GetScreenRect(), (Brimsel::ScreenRect{0, 0, 400, 300}));
}

TEST_F(DisplayTest, ScreenRectChangesWaitForTheWindowThenMoveAndResizeIt)
{
    Brimsel::DisplayManagerPC& display = *m_display;
    // With no window yet the values are just stored, and CreateWindowAndDevice uses them later.
    display.SetScreenRectAndFullscreen(0, 600, 0, 800, false);
    EXPECT_EQ(display.GetWindow(), nullptr);
    EXPECT_EQ(display.GetWidth(), 800);

    display.CreateWindowAndDevice(nullptr, "Zestrel", false, 101);
    // Moves the window off the centre, so that centring it again on a resize would show.
    Window().SetPosition(30, 40);
    const int resetsBefore = Device().GetResetCount();

    // A new size keeps the window's corner and is not bent to the target aspect.
    display.SetScreenRect(0, 720, 0, 1280);
    // At the 4:3 target a width of 1280 would give a height of 960. Sizes set by the program stay
    // as given; the aspect correction is for sizes reported by the window.
    EXPECT_EQ(Window().GetClientSize().width, 1280);
    EXPECT_EQ(Window().GetClientSize().height, 720);
    EXPECT_EQ(Window().GetPosition().x, 30);
    EXPECT_EQ(Window().GetPosition().y, 40);
    EXPECT_EQ(Device().GetResetCount(), resetsBefore + 1);
    EXPECT_EQ(display.GetPresentParameters().backBufferWidth, 1280u);
    // The window's echo of a size the program set equals the stored rectangle, so it is neither
    // corrected nor answered with a reset.
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowResized, 1280, 720));
    EXPECT_EQ(Window().GetClientSize().height, 720);
    EXPECT_EQ(Device().GetResetCount(), resetsBefore + 1);

    // The same values again change nothing.
    display.SetScreenRect(0, 720, 0, 1280);
    EXPECT_EQ(Device().GetResetCount(), resetsBefore + 1);

    // Full screen: the window takes the mode, the device 60 Hz.
    display.SetScreenRectAndFullscreen(0, 768, 0, 1024, true);
    EXPECT_TRUE(Window().IsFullScreen());
    EXPECT_EQ(Window().GetClientSize().width, 1024);
    EXPECT_TRUE(display.GetPresentParameters().fullScreen);
    EXPECT_EQ(display.GetPresentParameters().refreshRate, 60u);

    // A reset that fails marks the device lost.
    Device().SimulateDeviceLost();
    // The window leaves full screen even though the device cannot be reset, so the two may
    // disagree until a later Present succeeds.
    display.SetScreenRectAndFullscreen(0, 480, 0, 640, false);
    EXPECT_FALSE(Window().IsFullScreen());
    EXPECT_FALSE(display.IsDeviceReady());
}

TEST_F(DisplayTest, LosingTheFocusSuspendsTheGameAndRegainingItResumesIt)
{
    Create();
    CountingGame game;
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowDeactivated));  // no game yet: nothing to tell
    m_display->SetGame(&game);
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowDeactivated));
    // The count is 1 after two deactivations, as the first came before the game was attached.
    EXPECT_EQ(game.suspends, 1);
    Platform::DispatchEvent(MakeEvent(Platform::EventType::WindowActivated));
    EXPECT_EQ(game.suspends, 1);
    // The game takes back what its suspension paused; its round still
    // waits for its own pause menu.
    EXPECT_EQ(game.resumes, 1);
    // The game is a local and dies before TearDown destroys the manager, so the manager must let
    // go of it here.
    m_display->SetGame(nullptr);
}

TEST_F(DisplayTest, TouchContactsReachTheTouchDeviceNumberedFromOne)
{
    Create();
    Platform::InputContext context;
    context.SetTouchAvailable(true);
    Brimsel::InputDevicePCTouch touch(&context);
    std::vector<float> positions;
    // The binding asks for the X axis alone, so the handler records 10 and 15 and the Y value of
    // 20 does not appear.
    InputBinding binding;
    binding.mask = kInputClassPointer | kInputMove;
    binding.pointerCode = static_cast<std::uint16_t>(kKeyTouchAxisX1);
    // The unary plus turns the lambda into a plain function pointer, which cannot capture, so the
    // handler reaches the local vector through this static pointer.
    static std::vector<float>* seen = nullptr;
    seen = &positions;
    binding.handler = Brimsel::Delegate1<bool, InputEvent*>(+[](InputEvent* event) {
        seen->push_back(event->value);
        return true;
    });
    touch.AddBinding(&binding);

    Platform::DispatchEvent(MakeEvent(Platform::EventType::TouchContact, 0, 0, 12.0f, 34.0f));  // no device: dropped
    // Routing looks the touch device up through this global. It is cleared at the end because
    // touch is a local.
    Brimsel::InputDevicePCTouch::SetGlobal(&touch);
    Platform::DispatchEvent(MakeEvent(Platform::EventType::TouchContact, 0, Platform::kTouchDown, 10.0f, 20.0f));
    touch.Poll(0.0f);
    EXPECT_EQ(touch.ActiveContactCount(), 1);
    EXPECT_EQ(positions, std::vector<float>{10.0f});

    Platform::DispatchEvent(MakeEvent(Platform::EventType::TouchContact, 0, Platform::kTouchMove, 15.0f, 20.0f));
    touch.Poll(0.0f);
    EXPECT_EQ(positions, (std::vector<float>{10.0f, 15.0f}));

    // Lifts contact 0 directly on the device. The finger is held as contact 1, so nothing is
    // released; the dispatched event for system contact 0 further down is what ends it.
    touch.AddContact(0, Brimsel::InputDevicePCTouch::kContactUp, 0, 0);
    touch.Poll(0.0f);
    EXPECT_EQ(touch.ActiveContactCount(), 1) << "system contact 0 is touch contact 1";
    Platform::DispatchEvent(MakeEvent(Platform::EventType::TouchContact, 0, Platform::kTouchUp, 15.0f, 20.0f));
    touch.Poll(0.0f);
    EXPECT_EQ(touch.ActiveContactCount(), 0);
    Brimsel::InputDevicePCTouch::SetGlobal(nullptr);
}

TEST_F(DisplayTest, ModesAreListedOnceEachAtFiftyHertzOrMore)
{
    // Seven modes go in and four come out: the second 800 x 600 at 60 Hz is a duplicate, and 30
    // and 49 Hz fall below the limit, while exactly 50 passes. The first appearance fixes the
    // order.
    const std::vector<Platform::DisplayModeInfo> system = {
        {800, 600, 32, 60},  {800, 600, 32, 75},  {640, 480, 32, 30},  {800, 600, 32, 60},
        {1024, 768, 16, 60}, {1024, 768, 32, 49}, {1024, 768, 32, 50},
    };
    Platform::SetNullDisplay(system, {1280, 1024, 32, 60}, {0, 0, 1280, 1024});
    Brimsel::DisplayManagerPC& display = *m_display;
    const std::vector<Brimsel::DisplayMode> expected = {
        {800, 600, 32, 60}, {800, 600, 32, 75}, {1024, 768, 16, 60}, {1024, 768, 32, 50}};
    EXPECT_EQ(display.EnumerateDisplayModes(), expected);
    EXPECT_EQ(display.EnumerateDisplayModes(), expected) << "a second call adds nothing";

    EXPECT_TRUE(display.IsDisplayModeSupported({800, 600, 32, 75}));
    // Support is judged by the filtered list: the system offers this mode, but its 30 Hz keeps it
    // out. The next check shows that the colour depth has to match as well.
    EXPECT_FALSE(display.IsDisplayModeSupported({640, 480, 32, 30}));
    EXPECT_FALSE(display.IsDisplayModeSupported({800, 600, 16, 60}));
    EXPECT_EQ(display.GetCurrentDisplayMode(), (Brimsel::DisplayMode{1280, 1024, 32, 60}));
    EXPECT_EQ(display.GetDefaultDisplayMode(), display.GetCurrentDisplayMode());

    Platform::SetNullDisplay({}, {1280, 1024, 32, 60}, {0, 0, 1280, 1024});
    // A manager that has not listed modes yet sees the empty system list. Even the current mode
    // then counts as unsupported.
    Brimsel::DisplayManagerPC fresh;
    EXPECT_TRUE(fresh.EnumerateDisplayModes().empty());
    EXPECT_FALSE(fresh.IsDisplayModeSupported({1280, 1024, 32, 60}));
}

// The cursor is visible while the counter is 0 or more. Showing takes at least one step and goes
// on until the counter reaches 0, so 0 becomes 1 and -3 becomes 0. Hiding steps down until -1,
// from 2 as well as from 0.
TEST(DisplayCursor, ShowAndHideStepTheSystemCounterAcrossZero)
{
    struct Case {
        int start;
        bool show;
        int end;
    };
    const Case cases[] = {{0, true, 1}, {-3, true, 0}, {2, false, -1}, {0, false, -1}};
    Brimsel::DisplayManagerPC display;
    for (const Case& c : cases) {
        // The counter can only be stepped, so one of these two loops walks it to the starting
        // value and the other does nothing.
        while (Platform::GetCursorDisplayCount() < c.start)
            Platform::ShowSystemCursor(true);
        while (Platform::GetCursorDisplayCount() > c.start)
            Platform::ShowSystemCursor(false);
        display.ShowCursor(c.show);
        EXPECT_EQ(Platform::GetCursorDisplayCount(), c.end) << c.start << (c.show ? " show" : " hide");
        EXPECT_EQ(Platform::IsCursorVisible(), c.show);
    }
    // Returns the shared counter to 0 for whatever runs next.
    while (Platform::GetCursorDisplayCount() < 0)
        Platform::ShowSystemCursor(true);
    while (Platform::GetCursorDisplayCount() > 0)
        Platform::ShowSystemCursor(false);
}

}  // namespace
