#pragma once

#include "engine/input/InputBinding.h"
#include "engine/input/InputDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Brimsel {

class InputDevicePCTouch;

// Owns the input devices and the bindings of the mapping file, and hands
// each device's events to the bound action handlers.
class InputManager {
public:
    static constexpr const char* kMappingFile = "Input/Input.txt";

    static InputManager& GetInstance();

    InputManager() = default;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;
    virtual ~InputManager();

    virtual void SetQueueEvents(bool flag);

    // Keyboard, then touch (when the platform has touch), then the mouse,
    // which defers to touch. No devices when the platform input cannot open.
    void CreateDevices();
    void Shutdown();
    void ResetDevices();
    // Reads "Input/Input.txt" through the mounted file systems.
    bool LoadMappings();
    // Adds the bindings of mapping text, as LoadMappings does with the file.
    void LoadMappingText(const char* text, std::size_t length);
    void AddBinding(std::unique_ptr<InputBinding> binding);
    void BindAction(std::uint32_t action, const Delegate1<bool, InputEvent*>& handler);
    void RemoveBindings(std::uint32_t set);
    // Every device's poll, in order. Loads and polls both run on the main
    // thread, so a poll never meets a half-loaded mapping.
    void PollDevices(float dt);

    const std::vector<std::unique_ptr<InputDevice>>& GetDevices() const { return m_devices; }
    std::size_t GetBindingCount() const { return m_bindings.size(); }

private:
    std::vector<std::unique_ptr<InputDevice>> m_devices;
    // The bindings live here; the devices' lists only point at them, so a
    // binding is freed exactly once even when there are no devices.
    std::vector<std::unique_ptr<InputBinding>> m_bindings;
};

}  // namespace Brimsel
