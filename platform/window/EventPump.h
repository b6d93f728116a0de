#pragma once

#include "platform/window/Event.h"

#include <deque>
#include <memory>

namespace Platform {

// The queue of window and system messages, drained once per frame.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Takes the oldest waiting event; false when the queue is empty.
    virtual bool Poll(Event& event) = 0;
    // Appends an event of the program's own (for example the quit message).
    virtual void Post(const Event& event) = 0;
};

// Events only a test (or the program itself) puts in. Ctrl-C becomes a quit
// message here too, so a headless run still ends cleanly.
class NullEventPump final : public EventPump {
public:
    NullEventPump();
    ~NullEventPump() override;
    NullEventPump(const NullEventPump&) = delete;
    NullEventPump& operator=(const NullEventPump&) = delete;

    bool Poll(Event& event) override;
    void Post(const Event& event) override { m_queue.push_back(event); }
    void Inject(const Event& event) { Post(event); }
    std::size_t Pending() const { return m_queue.size(); }

private:
    std::deque<Event> m_queue;
};

std::unique_ptr<EventPump> CreateSdlEventPump();  // null when SDL cannot start

// The pump in force: created on first use from ZESTREL_VIDEO (SDL unless
// "null", and the null pump when SDL cannot start). SetEventPump replaces it;
// nullptr drops the installed one so the next GetEventPump creates it anew.
EventPump& GetEventPump();
void SetEventPump(std::unique_ptr<EventPump> pump);

// Whoever handles messages (the window procedure) registers here; the pump
// hands every event to it.
using EventHandler = void (*)(const Event& event, void* context);
void SetEventHandler(EventHandler handler, void* context);
void DispatchEvent(const Event& event);

}  // namespace Platform
