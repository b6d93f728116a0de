/*
 * Turns a snapshot of the held keys and the buffered key changes into button events at each poll.
 * Polling does nothing until Create has found a context, and again after Release.
 */
#include "engine/input/InputDeviceDXKeyboard.h"

#include "engine/core/ScalarMath.h"
#include "engine/input/KeyCodes.h"
#include "platform/input/InputContext.h"

namespace Brimsel {

void InputDeviceDXKeyboard::Create() { m_created = m_context != nullptr; }

void InputDeviceDXKeyboard::Release()
{
    InputDevice::Release();
    m_created = false;
}

void InputDeviceDXKeyboard::Poll(float dt)
{
    if (!m_created)
        return;
    m_time += dt;
    const std::uint32_t stamp = static_cast<std::uint32_t>(TruncateToInt32(m_time));
    Platform::InputFeed& feed = m_context->Feed();

    std::uint8_t keys[Platform::kKeyCount];
    feed.CopyKeyState(keys);
    Platform::KeyRecord records[Platform::InputFeed::kKeyBufferSize];
    const std::size_t count = feed.TakeKeyRecords(records, Platform::InputFeed::kKeyBufferSize);

    // The high bit marks a held key. Held keys go out before the buffered changes, so a fresh
    // press already in the snapshot gives down before pressed.
    for (int code = 0; code < Platform::kKeyCount; ++code) {
        if (keys[code] & 0x80)
            DispatchButton(kInputDown, KeyCodeFromScanCode(static_cast<std::uint8_t>(code)), 1.0f, stamp);
    }
    for (std::size_t i = 0; i < count; ++i) {
        DispatchButton(records[i].pressed ? kInputPressed : kInputReleased, KeyCodeFromScanCode(records[i].scanCode),
                       1.0f, stamp);
    }
}

}  // namespace Brimsel
