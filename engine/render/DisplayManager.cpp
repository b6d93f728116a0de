/*
 * Owns the window and graphics device and runs the frame cycle on them. CreateWindowAndDevice
 * makes both through SetupDevice, which RebuildDevice also uses to reset an existing device.
 * BeginFrame sets the full default state and EndFrame closes the scene; Present then shows the
 * picture and handles a lost device. Readiness means that a device is set and not marked lost, and
 * SetDevice and SetDeviceReady both tell the registered resources when it is reached. The base
 * class supplies defaults that mostly do nothing.
 */
#include "engine/render/DisplayManager.h"

#include "engine/render/DeviceResource.h"
#include "platform/gfx/DeviceState.h"
#include "platform/system/Clock.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

#include <string>

namespace Brimsel {
namespace {

using Platform::RenderState;
using Platform::SamplerState;
using Platform::StateValue;
using Platform::TextureStageState;

constexpr std::uint32_t kLostFrameSleepMilliseconds = 50;

// The context is the display manager that was passed to SetEventHandler. Without a router the
// event is dropped.
void PassWindowEventOn(const Platform::Event& event, void* context)
{
    auto* display = static_cast<DisplayManagerPC*>(context);
    if (display != nullptr && display->GetWindowRouter() != nullptr)
        display->GetWindowRouter()->OnWindowEvent(*display, event);
}

// Engine sampler codes: filter 0 nearest, 1 linear, 2 to 5 mip-mapped;
// address 0 repeat, anything else clamp. The display always samples with these.
constexpr std::uint32_t kMagFilterSetting = 1;
constexpr std::uint32_t kMinFilterSetting = 1;
constexpr std::uint32_t kAddressUSetting = 1;
constexpr std::uint32_t kAddressVSetting = 1;

// Clears every bit of the target, depth and stencil of a new device.
constexpr std::uint32_t kClearAll = Platform::ClearTarget | Platform::ClearDepth | Platform::ClearStencil;

void ShowHardwareNotSupported()
{
    Platform::MessageBoxRequest request;
    request.caption = "Hardware not supported";
    request.text = "Required shader model isn't supported by the current hardware, reverting to reference device!";
    request.buttons = Platform::MessageBoxButtons::Ok;
    request.icon = Platform::MessageBoxIcon::Error;
    request.ownedByWindow = false;
    Platform::ShowMessageBox(request);
}

Platform::Light FrameLight(const Vector3& direction)
{
    Platform::Light light;
    light.type = Platform::LightType::Directional;
    // Diffuse and specular are black and ambient is white, so all of this light's colour is in its
    // ambient term.
    light.diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
    light.specular = {0.0f, 0.0f, 0.0f, 1.0f};
    light.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    light.position = {};
    light.direction = {direction.x, direction.y, direction.z};
    light.range = 100000.0f;
    light.falloff = 0.0f;
    light.attenuation0 = 0.0f;
    light.attenuation1 = 0.0f;
    light.attenuation2 = 0.0f;
    light.theta = 0.0f;
    light.phi = 0.0f;
    return light;
}

}  // namespace

// ---- DisplayManager: the defaults of every platform ----

void DisplayManager::DiscardResource(SmartPtr<ReferenceCounter>) {}
void DisplayManager::SetDevice(Platform::GraphicsDevice* device)
{
    // Setting the same device again, or null, notifies nobody. A new device that is still marked
    // lost is announced later by SetDeviceReady.
    const bool arrived = device != nullptr && device != m_device;
    m_device = device;
    if (arrived && IsDeviceReady())
        DeviceResource::NotifyDeviceReady();
}
void DisplayManager::Initialise(void*, const char*, bool) {}
void DisplayManager::SetDepthTest(bool) {}
void DisplayManager::SetDepthWrite(bool) {}
void DisplayManager::SetScreenRectAndFullscreen(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) {}
void DisplayManager::ShowCursor(bool) {}
void DisplayManager::SetAspectRatio(std::uint32_t, std::uint32_t) {}
void DisplayManager::OnWindowResized(std::int32_t, std::int32_t) {}

const std::vector<DisplayMode>& DisplayManager::EnumerateDisplayModes()
{
    // A static list keeps the returned reference valid after the call.
    static const std::vector<DisplayMode> none;
    return none;
}

bool DisplayManager::IsDisplayModeSupported(const DisplayMode&) { return false; }

// ---- DisplayManagerPC: device and frames ----

DisplayManagerPC& DisplayManagerPC::Instance()
{
    static DisplayManagerPC instance;
    return instance;
}

DisplayManagerPC::DisplayManagerPC() = default;

DisplayManagerPC::~DisplayManagerPC()
{
    DestroyWindowAndDevice();
    // The handler holds a pointer to this object, so it must be removed before the object is gone.
    if (m_handlingEvents)
        Platform::SetEventHandler(nullptr, nullptr);
}

void DisplayManagerPC::DestroyWindowAndDevice()
{
    // The device goes before the window it draws on.
    if (GetDevice() == m_ownedDevice.get())
        SetDevice(nullptr);
    m_ownedDevice.reset();
    m_window.reset();
}

void DisplayManagerPC::Initialise(void* instance, const char* title, bool fullScreen)
{
    CreateWindowAndDevice(instance, title, fullScreen, 0);
}

void DisplayManagerPC::CreateWindowAndDevice(void* instance, const char* title, bool fullScreen, int iconName)
{
    (void)iconName;  // the window keeps the system's icon
    (void)instance;  // the platform layer finds its own program instance
    m_fullScreen = fullScreen;
    // Stays false on each early return below, and turns true only once both the window and the
    // device are there.
    m_windowAndDeviceCreated = false;

    // Installed before the window is made, so that events raised during its creation already reach
    // the router.
    Platform::SetEventHandler(&PassWindowEventOn, this);
    m_handlingEvents = true;

    // Releases the previous window and owned device, so a repeated call starts afresh instead of
    // resetting the old device.
    DestroyWindowAndDevice();
    Platform::WindowDesc desc;
    desc.title = title != nullptr ? title : "";
    desc.clientWidth = GetWidth();
    desc.clientHeight = GetHeight();
    desc.fullScreen = fullScreen;
    desc.fullScreenMode.width = static_cast<std::uint16_t>(GetWidth());
    desc.fullScreenMode.height = static_cast<std::uint16_t>(GetHeight());
    desc.fullScreenMode.refreshRate = 60;
    m_window = Platform::CreateAppWindow(desc);
    if (!m_window)
        return;
    m_window->Raise();

    if (!SetupDevice(0.0f, 0.0f))
        return;
    SetDeviceReady(true);
    m_windowAndDeviceCreated = true;
}

bool DisplayManagerPC::RebuildDevice(float x, float y) { return SetupDevice(x, y); }

void DisplayManagerPC::PlaceWindowForDevice(std::uint32_t width, std::uint32_t height, float x, float y)
{
    // A position of exactly (0, 0) means centred on the display. For 1280 by 720 on a display from
    // (0, 0) to (1920, 1080), x is 960 - 640 = 320 and y is 540 - 360 = 180.
    if (x == 0.0f && y == 0.0f) {
        const Platform::DisplayBounds display = Platform::GetDisplayBounds();
        x = static_cast<float>(display.left) + static_cast<float>(display.right - display.left) * 0.5f -
            static_cast<float>(width) * 0.5f;
        y = static_cast<float>(display.top) + static_cast<float>(display.bottom - display.top) * 0.5f -
            static_cast<float>(height) * 0.5f;
    }
    if (m_fullScreen) {
        const Platform::WindowSize size = m_window->GetClientSize();
        // The mode is set only when the window is not yet full screen or has another size, which
        // spares a needless mode change on each rebuild.
        if (!m_window->IsFullScreen() || size.width != static_cast<std::int32_t>(width) ||
            size.height != static_cast<std::int32_t>(height)) {
            Platform::DisplayModeInfo mode;
            mode.width = static_cast<std::uint16_t>(width);
            mode.height = static_cast<std::uint16_t>(height);
            mode.refreshRate = 60;
            m_window->SetFullScreen(true, mode);
        }
    } else {
        m_window->Show();
    }
    m_window->SetPosition(TruncateToInt32(x), TruncateToInt32(y));
}

// Resets the current device, or creates one when there is none. A true result means that a device
// exists, not that it is ready: a failed reset also returns true and shows only in IsDeviceReady.
bool DisplayManagerPC::SetupDevice(float x, float y)
{
    if (!m_window)
        return false;

    // A window leaves full screen before its client area is measured.
    if (!m_fullScreen && m_window->IsFullScreen())
        m_window->SetFullScreen(false, Platform::DisplayModeInfo{});
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (m_fullScreen) {
        width = static_cast<std::uint16_t>(GetWidth());
        height = static_cast<std::uint16_t>(GetHeight());
    } else {
        // In a window the back buffer takes the measured client area, which can differ from the
        // size that was asked for.
        const Platform::WindowSize client = m_window->GetClientSize();
        width = static_cast<std::uint16_t>(client.width);
        height = static_cast<std::uint16_t>(client.height);
    }
    PlaceWindowForDevice(width, height, x, y);

    Platform::PresentParameters parameters;
    parameters.backBufferWidth = width;
    parameters.backBufferHeight = height;
    parameters.fullScreen = m_fullScreen;
    // The rate of 60 matches the mode that PlaceWindowForDevice asks for.
    parameters.refreshRate = m_fullScreen ? 60 : 0;
    parameters.vsync = true;
    // Kept because Present resets a lost device with these same parameters.
    m_presentParameters = parameters;

    if (Platform::GraphicsDevice* device = GetDevice()) {
        // A failed reset leaves the device lost until a later reset works.
        if (!device->Reset(parameters))
            SetDeviceReady(false);
        return true;
    }

    std::string failure;
    auto device = Platform::CreateGraphicsDevice(*m_window, parameters, &failure);
    if (!device) {
        // The platform cannot give the device the game needs: tell the user
        // once; the game runs on without a picture.
        ShowHardwareNotSupported();
        return false;
    }
    device->Clear(kClearAll, 0x00000000u, 1.0f, 0);
    // Ownership is taken before the pointer is published, since SetDevice may at once run resource
    // hooks that use the device.
    m_ownedDevice = std::move(device);
    SetDevice(m_ownedDevice.get());
    return true;
}

void DisplayManagerPC::SetDeviceReady(bool ready)
{
    // Only the step from not ready to ready notifies the resources. Present passes true after each
    // successful frame, so repeats must cost nothing.
    const bool wasReady = IsDeviceReady();
    m_deviceLost = !ready;
    if (!wasReady && IsDeviceReady())
        DeviceResource::NotifyDeviceReady();
}

bool DisplayManagerPC::IsDeviceReady() const { return GetDevice() != nullptr && !m_deviceLost; }

void DisplayManagerPC::BeginFrame()
{
    if (m_inFrame)
        return;
    // Set before the device is checked, so BeginFrame and EndFrame stay paired even while there is
    // nothing to draw on. A second BeginFrame inside a frame does nothing.
    m_inFrame = true;
    Platform::GraphicsDevice* device = GetDevice();
    if (device == nullptr || m_deviceLost)
        return;

    device->BeginScene();
    // Clears colour and depth only; the stencil is cleared just once, when SetupDevice creates the
    // device.
    device->Clear(Platform::ClearTarget | Platform::ClearDepth, GetClearColour().argb, 1.0f, 0);
    device->SetRenderState(RenderState::Ambient, GetAmbientColour().argb);
    device->SetLight(0, FrameLight(GetLightDirection()));
    device->LightEnable(0, true);

    // From here the whole default state is written anew each frame, so what SetDepthTest,
    // SetDepthWrite or SetAlphaBlending changed in the last frame does not carry over.
    device->SetRenderState(RenderState::FogVertexMode, StateValue(Platform::FogMode::Linear));
    device->SetRenderState(RenderState::FogColor, GetClearColour().argb);
    // Render states take 32-bit integers, so a float travels as its bit pattern: 1000.0f becomes
    // 0x447A0000.
    device->SetRenderState(RenderState::FogStart, Platform::FloatBits(1000.0f));
    device->SetRenderState(RenderState::FogEnd, Platform::FloatBits(1000000.0f));
    device->SetRenderState(RenderState::Lighting, 1);
    device->SetRenderState(RenderState::FogEnable, 0);
    device->SetRenderState(RenderState::CullMode, StateValue(Platform::CullMode::None));
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    device->SetRenderState(RenderState::ColorWriteEnable, 15);
    device->SetRenderState(RenderState::DitherEnable, 0);
    // Ordinary transparency is the default: source alpha against inverse source alpha, added. A
    // draw that needs other factors sets them after BeginFrame.
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::BlendOp, StateValue(Platform::BlendOperation::Add));
    device->SetRenderState(RenderState::SrcBlend, StateValue(Platform::BlendFactor::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, StateValue(Platform::BlendFactor::InvSrcAlpha));
    device->SetRenderState(RenderState::ZFunc, StateValue(Platform::CompareFunc::LessEqual));
    device->SetRenderState(RenderState::AlphaFunc, StateValue(Platform::CompareFunc::GreaterEqual));
    device->SetRenderState(RenderState::AlphaRef, 0);
    device->SetRenderState(RenderState::StencilEnable, 0);
    device->SetRenderState(RenderState::SpecularEnable, 1);
    device->SetRenderState(RenderState::NormalizeNormals, 1);
    device->SetRenderState(RenderState::AmbientMaterialSource, StateValue(Platform::MaterialSource::Colour1));

    const std::uint32_t twoCoordinates = StateValue(Platform::TextureTransform::Count2);
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags, twoCoordinates);
    device->SetTextureStageState(0, TextureStageState::TexCoordIndex, 0);
    device->SetTextureStageState(0, TextureStageState::ColorOp, StateValue(Platform::TextureOp::Modulate));
    device->SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(Platform::TextureOp::Modulate));
    device->SetTextureStageState(1, TextureStageState::TextureTransformFlags, twoCoordinates);
    device->SetTextureStageState(1, TextureStageState::TexCoordIndex, 0);

    const std::uint32_t linear = StateValue(Platform::TextureFilter::Linear);
    const std::uint32_t wrap = StateValue(Platform::TextureAddress::Wrap);
    // Stages 0 and 1 get the same sampling, linear and repeating, as the starting point of the
    // frame.
    for (int sampler = 0; sampler < 2; ++sampler) {
        device->SetSamplerState(sampler, SamplerState::MagFilter, linear);
        device->SetSamplerState(sampler, SamplerState::MinFilter, linear);
        device->SetSamplerState(sampler, SamplerState::MipFilter, linear);
        device->SetSamplerState(sampler, SamplerState::AddressU, wrap);
        device->SetSamplerState(sampler, SamplerState::AddressV, wrap);
    }
    device->SetRenderState(RenderState::TextureFactor, 0);
}

void DisplayManagerPC::EndFrame()
{
    if (!m_inFrame)
        return;
    // EndScene is skipped without a usable device, but the flag is cleared in any case so that the
    // next BeginFrame can start.
    if (Platform::GraphicsDevice* device = GetDevice(); device != nullptr && !m_deviceLost)
        device->EndScene();
    m_inFrame = false;
}

// Shows the finished frame, or uses the call to try to recover the device. A call made while
// another is still running returns at once.
void DisplayManagerPC::Present()
{
    if (m_inPresent)
        return;
    struct PresentGuard {
        bool& flag;
        explicit PresentGuard(bool& f) : flag(f) { flag = true; }
        // The destructor clears the flag on every way out, including the early return for a
        // missing device.
        ~PresentGuard() { flag = false; }
        PresentGuard(const PresentGuard&) = delete;
        PresentGuard& operator=(const PresentGuard&) = delete;
    } guard(m_inPresent);

    Platform::GraphicsDevice* device = GetDevice();
    if (device == nullptr)
        return;
    switch (device->TestCooperativeLevel()) {
    case Platform::DeviceStatus::NotReset:
        // Nothing is shown on this call. If the reset fails, the state stays as it is and the next
        // Present tries again.
        if (device->Reset(m_presentParameters))
            SetDeviceReady(true);
        break;
    case Platform::DeviceStatus::Lost:
        // The device cannot be reset yet, so the loop is slowed to about 20 tries a second instead
        // of spinning.
        Platform::GetClock().Sleep(kLostFrameSleepMilliseconds);
        SetDeviceReady(false);
        break;
    case Platform::DeviceStatus::Ok:
        // When presenting fails, the device is reset through SetupDevice, and the position (0, 0)
        // centres the window again.
        if (device->Present() == Platform::PresentResult::Ok)
            SetDeviceReady(true);
        else
            RebuildDevice(0.0f, 0.0f);
        break;
    }
}

void DisplayManagerPC::SetDepthTest(bool enable)
{
    // Tests only that a device exists, not that it is ready. The setting lasts until the next
    // BeginFrame, which turns depth testing on again.
    if (Platform::GraphicsDevice* device = GetDevice())
        device->SetRenderState(RenderState::ZEnable, enable ? 1u : 0u);
}

void DisplayManagerPC::SetDepthWrite(bool enable)
{
    if (Platform::GraphicsDevice* device = GetDevice())
        device->SetRenderState(RenderState::ZWriteEnable, enable ? 1u : 0u);
}

void DisplayManagerPC::SetAmbientColour(Colour colour)
{
    // The base call comes first and needs no device; BeginFrame reads the colour back through
    // GetAmbientColour. The write below makes it count for the rest of the current frame.
    DisplayManager::SetAmbientColour(colour);
    if (Platform::GraphicsDevice* device = GetDevice())
        device->SetRenderState(RenderState::Ambient, colour.argb);
}

std::uint32_t DisplayManagerPC::GetMagFilter() const
{
    return StateValue(kMagFilterSetting != 0 ? Platform::TextureFilter::Linear : Platform::TextureFilter::Point);
}

std::uint32_t DisplayManagerPC::GetMinFilter() const
{
    // Codes 0, 2 and 3 give point sampling, while 1, 4 and 5 give linear. The present setting of 1
    // therefore gives linear.
    const bool point = kMinFilterSetting == 0 || kMinFilterSetting == 2 || kMinFilterSetting == 3;
    return StateValue(point ? Platform::TextureFilter::Point : Platform::TextureFilter::Linear);
}

std::uint32_t DisplayManagerPC::GetAddressU() const
{
    // Only code 0 repeats, so the present setting of 1 clamps.
    return StateValue(kAddressUSetting != 0 ? Platform::TextureAddress::Clamp : Platform::TextureAddress::Wrap);
}

std::uint32_t DisplayManagerPC::GetAddressV() const
{
    return StateValue(kAddressVSetting != 0 ? Platform::TextureAddress::Clamp : Platform::TextureAddress::Wrap);
}

void DisplayManagerPC::SetAspectRatio(std::uint32_t a, std::uint32_t b)
{
    // Both numbers become floats before the division, so 16 and 9 give about 1.778 rather than 1.
    m_targetAspectRatio = static_cast<float>(a) / static_cast<float>(b);
}

}  // namespace Brimsel
