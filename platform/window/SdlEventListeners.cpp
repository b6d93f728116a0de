#include "platform/window/SdlEventListeners.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {
namespace {

using Entry = std::pair<SdlEventListener, void*>;

std::vector<Entry>& Listeners()
{
    static std::vector<Entry> listeners;
    return listeners;
}

}  // namespace

void AddSdlEventListener(SdlEventListener listener, void* context)
{
    auto& listeners = Listeners();
    const Entry entry{listener, context};
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), entry) == listeners.end())
        listeners.push_back(entry);
}

void RemoveSdlEventListener(SdlEventListener listener, void* context)
{
    auto& listeners = Listeners();
    std::erase(listeners, Entry{listener, context});
}

void NotifySdlEventListeners(const SDL_Event& event)
{
    // A copy, so that a listener may remove itself while being called.
    const std::vector<Entry> snapshot = Listeners();
    for (const Entry& entry : snapshot)
        entry.first(event, entry.second);
}

}  // namespace Platform
