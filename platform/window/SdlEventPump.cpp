/*
 * Merges SDL's event queue, the program's posted events and the interrupt flag into the single
 * stream that Poll hands out. Raw SDL events go to the listeners first and are then translated;
 * kinds with no translation are dropped. Posted events wait until SDL's queue has run dry.
 * CreateSdlEventPump starts SDL's event subsystem before it makes the pump, and the pump's
 * destructor gives that hold back.
 */
#include "platform/window/EventPump.h"

#include "platform/window/Interrupt.h"
#include "platform/window/SdlEventListeners.h"
#include "platform/window/WindowInternal.h"

#include <SDL.h>

namespace Platform {
namespace {

class SdlEventPump final : public EventPump {
public:
    SdlEventPump() { InstallInterruptHandler(); }
    ~SdlEventPump() override
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        RemoveInterruptHandler();
    }
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    bool Poll(Event& event) override
    {
        // An interrupt joins the posted events, so it too comes out only once SDL has nothing left
        // to translate.
        if (TakeInterrupt()) {
            Event quit;
            quit.type = EventType::Quit;
            m_posted.push_back(quit);
        }
        SDL_Event sdl;
        // One call may consume several raw events: with two mouse motions and then a resize
        // waiting, the listeners see all three and the call returns the resize.
        while (SDL_PollEvent(&sdl)) {
            NotifySdlEventListeners(sdl);
            if (Translate(sdl, event))
                return true;
        }
        if (m_posted.empty())
            return false;
        event = m_posted.front();
        m_posted.pop_front();
        return true;
    }

    void Post(const Event& event) override { m_posted.push_back(event); }

private:
    static bool Translate(const SDL_Event& sdl, Event& event)
    {
        switch (sdl.type) {
        case SDL_QUIT:
            event = Event{};
            event.type = EventType::Quit;
            return true;
        case SDL_WINDOWEVENT: return TranslateWindowEvent(sdl.window, event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return TranslateFinger(sdl.tfinger, event);
        default: return false;
        }
    }

    // Finger positions come normalised to the window; contacts are wanted in
    // client pixels.
    static bool TranslateFinger(const SDL_TouchFingerEvent& finger, Event& event)
    {
        // An unknown window id falls back to the current window. With no window at all the size
        // stays 0 and the contact lands at 0, 0.
        SDL_Window* window = SDL_GetWindowFromID(finger.windowID);
        if (!window)
            window = CurrentSdlWindow();
        int width = 0;
        int height = 0;
        if (window)
            SDL_GetWindowSize(window, &width, &height);
        event = Event{};
        event.type = EventType::TouchContact;
        // SDL's finger id is 64 bits wide; the mask keeps the low 31, so the contact id is never
        // negative.
        event.a = static_cast<std::int32_t>(finger.fingerId & 0x7FFFFFFF);
        event.b = finger.type == SDL_FINGERDOWN ? kTouchDown : finger.type == SDL_FINGERUP ? kTouchUp : kTouchMove;
        // A finger at 0.25 across a window 800 wide gives x = 200.
        event.x = finger.x * static_cast<float>(width);
        event.y = finger.y * static_cast<float>(height);
        return true;
    }

    static bool TranslateWindowEvent(const SDL_WindowEvent& window, Event& event)
    {
        // Clears the caller's event even when the switch then returns false, so its content counts
        // only after true.
        event = Event{};
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE: event.type = EventType::CloseRequested; return true;
        // SDL sends this for size changes made by the program as well as by the user, so
        // SetClientSize can lead to a WindowResized too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.type = EventType::WindowResized;
            event.a = window.data1;
            event.b = window.data2;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.type = EventType::WindowActivated; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.type = EventType::WindowDeactivated; return true;
        case SDL_WINDOWEVENT_EXPOSED: event.type = EventType::WindowExposed; return true;
        default: return false;
        }
    }

    std::deque<Event> m_posted;
};

}  // namespace

std::unique_ptr<EventPump> CreateSdlEventPump()
{
    // Our own handler turns Ctrl-C into the quit message (see Interrupt.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // On failure no pump is made, so no destructor gives back a start that never succeeded.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return nullptr;
    return std::make_unique<SdlEventPump>();
}

}  // namespace Platform
