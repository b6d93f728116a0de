#pragma once

#include "engine/input/InputDevice.h"

#include <deque>

namespace Platform {
class InputContext;
}

namespace Brimsel {

// Touch contacts from the window, applied at the next poll into eight slots.
// Every poll also sends a down event for each contact still held.
class InputDevicePCTouch final : public InputDevice {
public:
    static constexpr int kSlotCount = 8;
    // How a contact changed; the numbering the window hands in.
    enum ContactPhase : int { kContactDown = 0, kContactUp = 1, kContactMove = 2 };

    explicit InputDevicePCTouch(Platform::InputContext* context) : m_context(context) { Reset(); }
    ~InputDevicePCTouch() override;

    void Poll(float dt) override;
    void Reset() override;
    int GetDeviceType() const override { return kTouch; }

    void AddContact(std::int32_t identifier, int phase, float x, float y);
    int ActiveContactCount() const;

    // The touch device the window procedure and the mouse talk to, if any.
    static InputDevicePCTouch* GetGlobal();
    static void SetGlobal(InputDevicePCTouch* device);

private:
    struct Slot {
        std::int32_t identifier;
        float x;
        float y;
    };
    struct Contact {
        std::int32_t identifier;
        int phase;
        float x;
        float y;
    };

    void Apply(const Contact& contact);
    void Start(const Contact& contact);
    void End(int slot);
    void Free(int slot);

    Platform::InputContext* m_context;
    Slot m_slots[kSlotCount];
    std::deque<Contact> m_pending;
    float m_time = 0.0f;
};

}  // namespace Brimsel
