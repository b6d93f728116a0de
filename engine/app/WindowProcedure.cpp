#include "engine/app/WindowProcedure.h"

#include "engine/app/BrimselGame.h"
#include "engine/app/WindowSizing.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/InputManager.h"
#include "engine/render/DisplayManager.h"
#include "engine/sound/SoundManagerPC.h"
#include "platform/window/Event.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

namespace Brimsel {
namespace {

// Where the sound manager pauses the music while the window is inactive and
// resumes it when the window is active again; waiting for the sound manager.
void TellSoundOfWindowActivation(bool active)
{
    SoundManagerPC& sound = SoundManagerPC::GetInstance();
    if (active)
        sound.ResumeMusic();
    else
        sound.PauseMusic();
}

void PostQuit()
{
    Platform::Event quit;
    quit.type = Platform::EventType::Quit;
    Platform::GetEventPump().Post(quit);
}

bool UserConfirmsQuit()
{
    Platform::MessageBoxRequest request;
    request.caption = "Quit?";
    request.text = "Are you sure you want to quit?";
    request.buttons = Platform::MessageBoxButtons::YesNo;
    request.icon = Platform::MessageBoxIcon::Information;
    request.ownedByWindow = true;
    return Platform::ShowMessageBox(request) == Platform::MessageBoxAnswer::Yes;
}

void OnCloseRequested(const DisplayManagerPC& display)
{
    // Full screen closes at once; a window asks first.
    if (display.IsFullScreen() || UserConfirmsQuit())
        PostQuit();
}

// The aspect ratio is kept while the frame is dragged; sizes the program set
// itself stand as they are. Once a size stands, the device is set up again
// for it, as at the end of a drag.
void OnResized(DisplayManagerPC& display, std::int32_t width, std::int32_t height)
{
    Platform::Window* window = display.GetWindow();
    const bool minimised = width == 0 && height == 0;
    if (window != nullptr && !display.IsFullScreen() && !minimised && !display.TakeRequestedClientSize(width, height)) {
        const ClientSize before{display.GetWidth(), display.GetHeight()};
        const ClientSize kept =
            KeepAspectAfterResize(before, ClientSize{width, height}, display.GetTargetAspectRatio());
        if (kept.width != width || kept.height != height) {
            display.NoteRequestedClientSize(kept.width, kept.height);
            window->SetClientSize(kept.width, kept.height);
            width = kept.width;
            height = kept.height;
        }
    }
    display.OnWindowResized(width, height);

    if (window == nullptr || display.GetDevice() == nullptr || display.IsFullScreen() || minimised)
        return;
    const Platform::PresentParameters& parameters = display.GetPresentParameters();
    const Platform::WindowSize client = window->GetClientSize();
    if (parameters.backBufferWidth == static_cast<std::uint32_t>(client.width) &&
        parameters.backBufferHeight == static_cast<std::uint32_t>(client.height))
        return;
    const Platform::WindowPosition corner = window->GetPosition();
    display.RebuildDevice(static_cast<float>(corner.x), static_cast<float>(corner.y));
}

void OnDeactivated(const DisplayManagerPC& display)
{
    if (BrimselGame* game = display.GetGame())
        game->Suspend();
    TellSoundOfWindowActivation(false);
}

void OnActivated(const DisplayManagerPC& display)
{
    InputManager::GetInstance().ResetDevices();
    // The game lets go of the cues its suspension paused; nothing else
    // would, and their slots would stay taken for the rest of the run.
    if (BrimselGame* game = display.GetGame())
        game->Resume();
    TellSoundOfWindowActivation(true);
}

void OnExposed(const DisplayManagerPC& display)
{
    // Shows the last frame again straight away, outside the frame checks.
    if (Platform::GraphicsDevice* device = display.GetDevice())
        device->Present();
}

void OnTouchContact(const Platform::Event& event)
{
    // Contact numbers start at 1 for the touch device; the phases share its numbering.
    const auto identifier = static_cast<std::int32_t>(static_cast<std::uint32_t>(event.a) + 1u);
    if (InputDevicePCTouch* touch = InputDevicePCTouch::GetGlobal())
        touch->AddContact(identifier, event.b, event.x, event.y);
}

}  // namespace

void HandleWindowEvent(DisplayManagerPC& display, const Platform::Event& event)
{
    switch (event.type) {
    case Platform::EventType::CloseRequested: OnCloseRequested(display); break;
    case Platform::EventType::WindowResized: OnResized(display, event.a, event.b); break;
    case Platform::EventType::WindowActivated: OnActivated(display); break;
    case Platform::EventType::WindowDeactivated: OnDeactivated(display); break;
    case Platform::EventType::WindowExposed: OnExposed(display); break;
    case Platform::EventType::TouchContact: OnTouchContact(event); break;
    case Platform::EventType::Quit: break;
    }
}

namespace {

class WindowRouting final : public DisplayWindowRouter {
public:
    void OnWindowEvent(DisplayManagerPC& display, const Platform::Event& event) override
    {
        HandleWindowEvent(display, event);
    }
    void OnScreenChanged() override { InputManager::GetInstance().ResetDevices(); }
    void OnClientResized() override
    {
        for (const auto& device : InputManager::GetInstance().GetDevices())
            device->OnWindowResized();
    }
};

}  // namespace

void RouteWindowEvents(DisplayManagerPC& display)
{
    static WindowRouting routing;
    display.SetWindowRouter(&routing);
}

}  // namespace Brimsel
