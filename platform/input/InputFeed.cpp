/*
 * Turns input events into two views: the current state, and time-stamped records queued for later
 * reading. State is updated even when a queue is full, so snapshots stay right while records are
 * lost. Repeated key or button states and zero motion add nothing. Taking records frees room for
 * new ones.
 */
#include "platform/input/InputFeed.h"

#include "platform/system/Clock.h"

#include <algorithm>

namespace Platform {

template <typename Record>
void InputFeed::Append(std::deque<Record>& buffer, std::size_t capacity, const Record& record)
{
    // A full buffer loses the newest records, as a device buffer overflows.
    if (buffer.size() < capacity)
        buffer.push_back(record);
}

void InputFeed::KeyChanged(std::uint8_t scanCode, bool down)
{
    // Code 0 stands for keys the scan code table does not carry; they would otherwise all share
    // one slot.
    if (scanCode == 0)
        return;
    const bool wasDown = m_keys[scanCode] != 0;
    if (wasDown == down)
        return;  // key repeat, or a release we never saw pressed
    // Held is stored as 0x80, not 1, and CopyKeyState hands the byte out unchanged, so readers
    // must not compare it with 1.
    m_keys[scanCode] = down ? 0x80 : 0;
    Append(m_keyRecords, kKeyBufferSize, KeyRecord{scanCode, down, GetClock().GetMilliseconds()});
}

void InputFeed::MouseMoved(std::int32_t dx, std::int32_t dy)
{
    // Both axes share one reading, so the two records of a diagonal move carry the same stamp.
    const std::uint32_t now = GetClock().GetMilliseconds();
    if (dx != 0) {
        m_mouse.dx += dx;
        Append(m_mouseRecords, kMouseBufferSize, MouseRecord{MouseRecordKind::MotionX, 0, false, dx, now});
    }
    if (dy != 0) {
        m_mouse.dy += dy;
        Append(m_mouseRecords, kMouseBufferSize, MouseRecord{MouseRecordKind::MotionY, 0, false, dy, now});
    }
}

void InputFeed::WheelMoved(std::int32_t dz)
{
    if (dz == 0)
        return;
    m_mouse.dz += dz;
    Append(m_mouseRecords, kMouseBufferSize,
           MouseRecord{MouseRecordKind::Wheel, 0, false, dz, GetClock().GetMilliseconds()});
}

void InputFeed::MouseButtonChanged(int button, bool down)
{
    // ButtonIndexOf returns -1 for a button it does not know; this keeps it from indexing the
    // array.
    if (button < 0 || button >= kMouseButtonCount)
        return;
    const bool wasDown = m_mouse.buttons[button] != 0;
    if (wasDown == down)
        return;
    m_mouse.buttons[button] = down ? 0x80 : 0;
    Append(
        m_mouseRecords, kMouseBufferSize,
        MouseRecord{MouseRecordKind::Button, static_cast<std::uint8_t>(button), down, 0, GetClock().GetMilliseconds()});
}

void InputFeed::CursorAt(std::int32_t x, std::int32_t y)
{
    m_cursorX = x;
    m_cursorY = y;
}

void InputFeed::ReleaseAll()
{
    // Going through KeyChanged, rather than clearing the array, also queues a release record for
    // each held key while there is room.
    for (int code = 1; code < kKeyCount; ++code) {
        if (m_keys[code])
            KeyChanged(static_cast<std::uint8_t>(code), false);
    }
    for (int button = 0; button < kMouseButtonCount; ++button)
        MouseButtonChanged(button, false);
}

void InputFeed::CopyKeyState(std::uint8_t (&keys)[kKeyCount]) const
{
    std::copy(std::begin(m_keys), std::end(m_keys), std::begin(keys));
}

std::size_t InputFeed::TakeKeyRecords(KeyRecord* out, std::size_t max)
{
    // With 10 records queued and max 4, the oldest 4 are copied and removed and 6 stay for the
    // next call.
    const std::size_t count = std::min(max, m_keyRecords.size());
    std::copy_n(m_keyRecords.begin(), count, out);
    m_keyRecords.erase(m_keyRecords.begin(), m_keyRecords.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

std::size_t InputFeed::TakeMouseRecords(MouseRecord* out, std::size_t max)
{
    const std::size_t count = std::min(max, m_mouseRecords.size());
    std::copy_n(m_mouseRecords.begin(), count, out);
    m_mouseRecords.erase(m_mouseRecords.begin(), m_mouseRecords.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

MouseSnapshot InputFeed::TakeMouseSnapshot()
{
    MouseSnapshot snapshot = m_mouse;
    // Motion restarts from zero after each read, while the buttons keep their state. Queued
    // records are left alone, so the same motion can still be read there.
    m_mouse.dx = m_mouse.dy = m_mouse.dz = 0;
    return snapshot;
}

void InputFeed::GetCursor(std::int32_t& x, std::int32_t& y) const
{
    x = m_cursorX;
    y = m_cursorY;
}

}  // namespace Platform
