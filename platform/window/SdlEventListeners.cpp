#include "platform/window/SdlEventListeners.h"

#include <algorithm>
#include <cstddef>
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
    // The live list, so a listener removed by an earlier one is not called;
    // a listener may remove itself, which moves the next one to its place.
    auto& listeners = Listeners();
    for (std::size_t i = 0; i < listeners.size();) {
        const Entry entry = listeners[i];
        entry.first(event, entry.second);
        if (i < listeners.size() && listeners[i] == entry)
            ++i;
    }
}

}  // namespace Platform
