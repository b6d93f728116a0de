#pragma once

namespace Brimsel {

// Base of every GPU resource. Each registers on one global list for as long
// as it lives; the hooks are there for a device reset, though resources keep
// their contents across one.
class DeviceResource {
public:
    virtual ~DeviceResource();
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestored() {}

    // Calls OnDeviceRestored on every registered resource: a device is ready
    // to make what was made without one.
    static void NotifyDeviceReady();

    // Walks the registered resources, newest first.
    static DeviceResource* GetFirstInstance();
    DeviceResource* GetNextInstance() const { return m_next; }

protected:
    DeviceResource();

private:
    DeviceResource* m_next = nullptr;
};

}  // namespace Brimsel
