#pragma once

#include "engine/input/InputDevice.h"

namespace Platform {
class InputContext;
}

namespace Brimsel {

// The mouse, which also drives one touch point at a time: button 1 acts as
// a touch on the current touch index, which steps on after every release.
class InputDeviceDXMouse final : public InputDevice {
public:
    static constexpr int kTouchPointCount = 16;

    explicit InputDeviceDXMouse(Platform::InputContext* context) : m_context(context) {}

    void Create() override;
    void Poll(float dt) override;
    void Release() override;
    void Reset() override;
    void OnWindowResized() override;
    int GetDeviceType() const override { return kMouse; }

    void SetDeferToTouch(bool defer) { m_deferToTouch = defer; }
    int GetTouchIndex() const { return m_touchIndex; }
    float GetPointerX() const { return m_pointerX; }
    float GetPointerY() const { return m_pointerY; }

private:
    void TakeClientSize();

    Platform::InputContext* m_context;
    bool m_created = false;
    float m_cursorX = 0.0f;
    float m_cursorY = 0.0f;
    float m_minimumX = 0.0f;
    float m_minimumY = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    bool m_deferToTouch = false;
    int m_touchIndex = 0;
    float m_pointerX = 0.0f;
    float m_pointerY = 0.0f;
    float m_time = 0.0f;
};

}  // namespace Brimsel
