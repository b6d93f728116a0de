/*
 * Keeps the process-wide event pump and the one handler that events are dispatched to. The pump is
 * made on first request, with NullEventPump standing in when SDL is not selected or cannot start.
 * Poll does not call the handler itself; an event reaches it only through DispatchEvent.
 */
#include "platform/window/EventPump.h"

#include "platform/system/Environment.h"
#include "platform/window/Interrupt.h"

namespace Platform {
namespace {

std::unique_ptr<EventPump> g_pump;
EventHandler g_handler = nullptr;
void* g_handlerContext = nullptr;

}  // namespace

NullEventPump::NullEventPump() { InstallInterruptHandler(); }

NullEventPump::~NullEventPump() { RemoveInterruptHandler(); }

bool NullEventPump::Poll(Event& event)
{
    // The quit goes behind events already queued, so those are still handed out first.
    if (TakeInterrupt()) {
        Event quit;
        quit.type = EventType::Quit;
        m_queue.push_back(quit);
    }
    if (m_queue.empty())
        return false;
    event = m_queue.front();
    m_queue.pop_front();
    return true;
}

EventPump& GetEventPump()
{
    if (!g_pump) {
        if (SelectedVideoBackend() == VideoBackend::GL)
            g_pump = CreateSdlEventPump();
        // Also reached when CreateSdlEventPump gave null, so the dereference below has a pump.
        if (!g_pump)
            g_pump = std::make_unique<NullEventPump>();
    }
    return *g_pump;
}

void SetEventPump(std::unique_ptr<EventPump> pump) { g_pump = std::move(pump); }

void SetEventHandler(EventHandler handler, void* context)
{
    g_handler = handler;
    g_handlerContext = context;
}

void DispatchEvent(const Event& event)
{
    if (g_handler)
        g_handler(event, g_handlerContext);
}

}  // namespace Platform
