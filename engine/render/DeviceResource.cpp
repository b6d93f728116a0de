/*
 * Keeps live GPU resources on a mutex-guarded linked list, so that all can be told when a device
 * becomes ready.
 */
#include "engine/render/DeviceResource.h"

#include <mutex>

namespace Brimsel {
namespace {

std::mutex& InstanceListLock()
{
    static std::mutex lock;
    return lock;
}

DeviceResource* g_firstInstance = nullptr;

}  // namespace

DeviceResource::DeviceResource()
{
    const std::lock_guard<std::mutex> guard(InstanceListLock());
    m_next = g_firstInstance;
    g_firstInstance = this;
}

DeviceResource::~DeviceResource()
{
    const std::lock_guard<std::mutex> guard(InstanceListLock());
    // Following the address of each link lets the head and a middle entry be unlinked alike.
    DeviceResource** link = &g_firstInstance;
    while (*link != nullptr && *link != this)
        link = &(*link)->m_next;
    if (*link == this)
        *link = m_next;
}

void DeviceResource::NotifyDeviceReady()
{
    // Resources a hook makes go in front and are made already.
    for (DeviceResource* resource = GetFirstInstance(); resource != nullptr; resource = resource->m_next)
        resource->OnDeviceRestored();
}

DeviceResource* DeviceResource::GetFirstInstance()
{
    const std::lock_guard<std::mutex> guard(InstanceListLock());
    return g_firstInstance;
}

}  // namespace Brimsel
