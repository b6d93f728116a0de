#pragma once

#include "engine/input/InputBinding.h"

#include <cstdint>
#include <vector>

namespace Brimsel {

// Base of the keyboard, mouse and touch devices: each turns its platform
// input into events and hands every event to the matching bindings of its
// own list (the same bindings are in every device's list).
class InputDevice {
public:
    enum DeviceType : int { kTouch = 3, kKeyboard = 5, kMouse = 6 };

    InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    virtual ~InputDevice() { m_bindings.clear(); }

    virtual void Create() {}
    virtual void Poll(float dt) = 0;
    virtual void Release() { m_bindings.clear(); }
    virtual void Reset() {}
    virtual int GetDeviceType() const = 0;
    virtual void OnWindowResized() {}
    virtual void SetSendHeldEvents(bool) {}
    virtual void SetQueueEvents(bool) {}
    virtual void AddBinding(InputBinding* binding) { m_bindings.push_back(binding); }

    // Takes every binding of the set (every binding for set 0) out of the list.
    void RemoveBindings(std::uint32_t set);
    const std::vector<InputBinding*>& GetBindings() const { return m_bindings; }

protected:
    void DispatchButton(std::uint32_t state, std::uint32_t keyCode, float value, std::uint32_t stamp);
    void DispatchPointer(std::uint16_t code, float value, float secondValue, std::uint32_t stamp);
    void Dispatch(InputEvent& event);

private:
    std::vector<InputBinding*> m_bindings;
};

}  // namespace Brimsel
