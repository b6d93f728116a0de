/*
 * Queues touch contacts as they arrive and turns them into events at the next poll. Each contact
 * takes a slot, and the slot number picks its key codes: slot 2 sends touch code 139 and axis
 * codes 155 and 171. The slot is kept until the contact ends, so a finger's codes stay the same
 * while it is down.
 */
#include "engine/input/InputDevicePCTouch.h"

#include "engine/core/ScalarMath.h"
#include "engine/input/KeyCodes.h"
#include "platform/input/InputContext.h"

namespace Brimsel {
namespace {

// Not owned. The destructor clears it when it points at the dying device, so GetGlobal does not
// return a dangling pointer.
InputDevicePCTouch* g_touchDevice = nullptr;
// Numbers touch events across every contact.
std::uint32_t g_touchEventCounter = 0;

}  // namespace

InputDevicePCTouch::~InputDevicePCTouch()
{
    if (g_touchDevice == this)
        g_touchDevice = nullptr;
}

InputDevicePCTouch* InputDevicePCTouch::GetGlobal() { return g_touchDevice; }

void InputDevicePCTouch::SetGlobal(InputDevicePCTouch* device) { g_touchDevice = device; }

void InputDevicePCTouch::Reset()
{
    for (int s = 0; s < kSlotCount; ++s)
        Free(s);
}

// Identifier -1 marks a free slot; the searches and the contact count rely on it.
void InputDevicePCTouch::Free(int slot) { m_slots[slot] = Slot{-1, 0.0f, 0.0f}; }

// Counts filled slots only; a queued contact does not count until a poll has applied it.
int InputDevicePCTouch::ActiveContactCount() const
{
    if (!m_context || !m_context->TouchAvailable())
        return 0;
    int count = 0;
    for (const Slot& slot : m_slots)
        count += slot.identifier != -1 ? 1 : 0;
    return count;
}

void InputDevicePCTouch::AddContact(std::int32_t identifier, int phase, float x, float y)
{
    m_pending.push_back(Contact{identifier, phase, x, y});
}

void InputDevicePCTouch::Poll(float dt)
{
    m_time += dt;
    const std::uint32_t stamp = static_cast<std::uint32_t>(TruncateToInt32(m_time));
    for (int s = 0; s < kSlotCount; ++s) {
        if (m_slots[s].identifier != -1)
            DispatchButton(kInputDown, kKeyTouch1 + static_cast<std::uint32_t>(s), 1.0f, stamp);
    }
    // Handlers never see contacts change under them: they are applied here,
    // after the held events, in arrival order.
    std::deque<Contact> pending;
    // The queue is emptied before any handler runs, so a contact added by a handler waits for the
    // next poll.
    pending.swap(m_pending);
    for (const Contact& contact : pending)
        Apply(contact);
}

void InputDevicePCTouch::Apply(const Contact& contact)
{
    int found = -1;
    for (int s = 0; s < kSlotCount && found < 0; ++s) {
        if (m_slots[s].identifier == contact.identifier)
            found = s;
    }
    // A move or up for an unknown identifier is ignored, as happens after its down was dropped for
    // lack of a slot.
    if (found < 0) {
        if (contact.phase == kContactDown)
            Start(contact);
        return;
    }
    switch (contact.phase) {
    case kContactDown:
        // A new down for an identifier still down: the old contact ends first.
        End(found);
        // Start takes the lowest free slot, so the new contact may get other codes than the old
        // one. End has just freed a slot, so one is available even when all eight were in use.
        Start(contact);
        break;
    case kContactMove: {
        Slot& slot = m_slots[found];
        // The change since the last position goes out as secondValue: from x 100 to 112 it is 12.
        // It has to be taken before the slot is overwritten.
        const float dx = contact.x - slot.x;
        const float dy = contact.y - slot.y;
        slot.x = contact.x;
        slot.y = contact.y;
        const std::uint32_t stamp = ++g_touchEventCounter;
        DispatchPointer(static_cast<std::uint16_t>(kKeyTouchAxisX1 + found), slot.x, dx, stamp);
        DispatchPointer(static_cast<std::uint16_t>(kKeyTouchAxisY1 + found), slot.y, dy, stamp);
        break;
    }
    case kContactUp: End(found); break;
    default: break;
    }
}

void InputDevicePCTouch::Start(const Contact& contact)
{
    for (int s = 0; s < kSlotCount; ++s) {
        if (m_slots[s].identifier != -1)
            continue;
        m_slots[s] = Slot{contact.identifier, contact.x, contact.y};
        // The position goes out before the press, so a handler that tracks it knows where the
        // touch is when pressed arrives.
        DispatchPointer(static_cast<std::uint16_t>(kKeyTouchAxisX1 + s), contact.x, 0.0f, 0);
        DispatchPointer(static_cast<std::uint16_t>(kKeyTouchAxisY1 + s), contact.y, 0.0f, 0);
        const std::uint32_t code = kKeyTouch1 + static_cast<std::uint32_t>(s);
        const std::uint32_t stamp = ++g_touchEventCounter;
        DispatchButton(kInputPressed, code, 1.0f, stamp);
        DispatchButton(kInputDown, code, 1.0f, stamp);
        return;
    }
    // No free slot: the contact is dropped.
}

void InputDevicePCTouch::End(int slot)
{
    const std::uint32_t code = kKeyTouch1 + static_cast<std::uint32_t>(slot);
    DispatchButton(kInputReleased, code, 1.0f, g_touchEventCounter);
    DispatchButton(kInputUp, code, 1.0f, ++g_touchEventCounter);
    // Freed last, so the contact still counts as active while the released and up handlers run.
    Free(slot);
}

}  // namespace Brimsel
