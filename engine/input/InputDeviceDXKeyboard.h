#pragma once

#include "engine/input/InputDevice.h"

namespace Platform {
class InputContext;
}

namespace Brimsel {

// Held keys give a down event every poll; each buffered change gives one
// pressed or released event.
class InputDeviceDXKeyboard final : public InputDevice {
public:
    explicit InputDeviceDXKeyboard(Platform::InputContext* context) : m_context(context) {}

    void Create() override;
    void Poll(float dt) override;
    void Release() override;
    int GetDeviceType() const override { return kKeyboard; }

private:
    Platform::InputContext* m_context;
    bool m_created = false;
    float m_time = 0.0f;
};

}  // namespace Brimsel
