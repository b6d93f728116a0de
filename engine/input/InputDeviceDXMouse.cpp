/*
 * Turns mouse input into button and axis events, and mirrors button 1 as a touch on the current
 * touch index. A poll sends the buffered button edges first, then at most one position update,
 * then the held buttons. The last clamped position is kept between polls, so a button held without
 * movement still reports where it is.
 */
#include "engine/input/InputDeviceDXMouse.h"

#include "engine/core/ScalarMath.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/KeyCodes.h"
#include "platform/input/InputContext.h"

#include <algorithm>

namespace Brimsel {

void InputDeviceDXMouse::Create()
{
    if (!m_context)
        return;
    m_created = true;
    m_cursorX = m_cursorY = 0.0f;
    m_minimumX = m_minimumY = 0.0f;
    TakeClientSize();
    m_cursorX = m_width * 0.5f;
    m_cursorY = m_height * 0.5f;
}

void InputDeviceDXMouse::Release()
{
    InputDevice::Release();
    m_created = false;
}

void InputDeviceDXMouse::Reset()
{
    m_minimumX = m_minimumY = 0.0f;
    TakeClientSize();
    m_cursorX = m_width * 0.5f;
    m_cursorY = m_height * 0.5f;
}

// Only the clamp limits change here; unlike Reset, the cursor is not centred again.
void InputDeviceDXMouse::OnWindowResized() { TakeClientSize(); }

void InputDeviceDXMouse::TakeClientSize()
{
    if (!m_context)
        return;
    m_width = static_cast<float>(m_context->ClientWidth());
    m_height = static_cast<float>(m_context->ClientHeight());
}

void InputDeviceDXMouse::Poll(float dt)
{
    // While a finger is down the mouse stays silent. Returning here also leaves the feed's
    // snapshot and records untaken and the clock stopped.
    const InputDevicePCTouch* touch = InputDevicePCTouch::GetGlobal();
    if (m_deferToTouch && touch && touch->ActiveContactCount() > 0)
        return;
    if (!m_created)
        return;
    m_time += dt;
    const std::uint32_t stamp = static_cast<std::uint32_t>(TruncateToInt32(m_time));
    Platform::InputFeed& feed = m_context->Feed();
    const Platform::MouseSnapshot state = feed.TakeMouseSnapshot();
    Platform::MouseRecord records[Platform::InputFeed::kMouseBufferSize];
    const std::size_t count = feed.TakeMouseRecords(records, Platform::InputFeed::kMouseBufferSize);

    bool moved = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Platform::MouseRecord& record = records[i];
        if (record.kind != Platform::MouseRecordKind::Button) {
            // A movement record only sets the flag. The position is read once after the loop, so
            // many movements in one poll give one event per axis.
            moved = true;
            continue;
        }
        const std::uint32_t code = kKeyMouseButton1 + record.button;
        const std::uint32_t buttonState = record.pressed ? kInputPressed : kInputReleased;
        DispatchButton(buttonState, code, 1.0f, record.stamp);
        if (code == kKeyMouseButton1) {
            // Button 1 is also the mouse's touch, so its edges are sent twice.
            DispatchButton(buttonState, code, 1.0f, record.stamp);
            if (!record.pressed)
                m_touchIndex = (m_touchIndex + 1) % kTouchPointCount;
        }
    }

    // Worked out after the loop, so a release in this batch already counts. Index 2 gives codes
    // 155 and 171; after index 15 the count wraps to 0.
    const std::uint16_t touchX = static_cast<std::uint16_t>(kKeyTouchAxisX1 + m_touchIndex);
    const std::uint16_t touchY = static_cast<std::uint16_t>(kKeyTouchAxisY1 + m_touchIndex);
    const bool button1Down = (state.buttons[0] & 0x80) != 0;
    if (moved) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        feed.GetCursor(x, y);
        m_cursorX = static_cast<float>(x);
        m_cursorY = static_cast<float>(y);
        // std::clamp needs its lower bound not above its upper one, so the upper bound is raised
        // to the minimum when the client size is smaller.
        m_pointerX = std::clamp(m_cursorX, m_minimumX, std::max(m_minimumX, m_width));
        m_pointerY = std::clamp(m_cursorY, m_minimumY, std::max(m_minimumY, m_height));
        DispatchPointer(kKeyMouseAxisX, m_pointerX, 0.0f, stamp);
        DispatchPointer(kKeyMouseAxisY, m_pointerY, 0.0f, stamp);
        if (button1Down) {
            DispatchPointer(touchX, m_pointerX, 0.0f, stamp);
            DispatchPointer(touchY, m_pointerY, 0.0f, stamp);
        }
    }

    // The touch position sent for a held button 1 carries the first record's stamp, or 0 when this
    // poll had no records.
    const std::uint32_t firstRecordStamp = count > 0 ? records[0].stamp : 0;
    for (int b = 0; b < Platform::kMouseButtonCount; ++b) {
        if (!(state.buttons[b] & 0x80))
            continue;
        DispatchButton(kInputDown, kKeyMouseButton1 + static_cast<std::uint32_t>(b), 1.0f, stamp);
        if (b == 0) {
            DispatchPointer(touchX, m_pointerX, 0.0f, firstRecordStamp);
            DispatchPointer(touchY, m_pointerY, 0.0f, firstRecordStamp);
            DispatchButton(kInputDown, kKeyTouch1 + static_cast<std::uint32_t>(m_touchIndex), 1.0f, stamp);
        }
    }
}

}  // namespace Brimsel
