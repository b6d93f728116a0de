#pragma once

#include <cstdint>
#include <deque>

namespace Platform {

constexpr int kKeyCount = 256;
constexpr int kMouseButtonCount = 8;

// A key went down or up; scanCode is the PC set-1 code (0x01 escape, ...,
// 0x80 and up for the extended keys).
struct KeyRecord {
    std::uint8_t scanCode = 0;
    bool pressed = false;
    std::uint32_t stamp = 0;  // milliseconds
};

enum class MouseRecordKind : std::uint8_t { MotionX, MotionY, Wheel, Button };

struct MouseRecord {
    MouseRecordKind kind = MouseRecordKind::MotionX;
    std::uint8_t button = 0;  // 0..7 for Button records
    bool pressed = false;
    std::int32_t delta = 0;  // motion records
    std::uint32_t stamp = 0;  // milliseconds
};

// Motion summed since the last read, and the buttons held now.
struct MouseSnapshot {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t dz = 0;
    std::uint8_t buttons[kMouseButtonCount] = {};
};

// What the window's keyboard and mouse events leave behind for the devices:
// a held-key snapshot, buffered key and mouse records, and the cursor. The
// SDL backend fills it from events; tests fill it directly.
class InputFeed {
public:
    static constexpr std::size_t kKeyBufferSize = 256;
    static constexpr std::size_t kMouseBufferSize = 512;

    void KeyChanged(std::uint8_t scanCode, bool down);
    void MouseMoved(std::int32_t dx, std::int32_t dy);
    void WheelMoved(std::int32_t dz);
    void MouseButtonChanged(int button, bool down);
    void CursorAt(std::int32_t x, std::int32_t y);
    // Forgets everything held (focus lost).
    void ReleaseAll();

    void CopyKeyState(std::uint8_t (&keys)[kKeyCount]) const;
    // Moves up to max oldest records into out; returns how many.
    std::size_t TakeKeyRecords(KeyRecord* out, std::size_t max);
    std::size_t TakeMouseRecords(MouseRecord* out, std::size_t max);
    MouseSnapshot TakeMouseSnapshot();
    void GetCursor(std::int32_t& x, std::int32_t& y) const;

private:
    template <typename Record>
    static void Append(std::deque<Record>& buffer, std::size_t capacity, const Record& record);

    std::uint8_t m_keys[kKeyCount] = {};
    std::deque<KeyRecord> m_keyRecords;
    std::deque<MouseRecord> m_mouseRecords;
    MouseSnapshot m_mouse;
    std::int32_t m_cursorX = 0;
    std::int32_t m_cursorY = 0;
};

}  // namespace Platform
