/*
 * Builds button and pointer events for the concrete devices and offers each one to the device's
 * own bindings in list order. A handler's bool result is not looked at, so one event can reach
 * several bindings.
 */
#include "engine/input/InputDevice.h"

#include "engine/input/MappingParser.h"

#include <algorithm>

namespace Brimsel {

void InputDevice::RemoveBindings(std::uint32_t set)
{
    std::erase_if(m_bindings, [set](const InputBinding* binding) { return set == 0 || binding->set == set; });
}

void InputDevice::DispatchButton(std::uint32_t state, std::uint32_t keyCode, float value, std::uint32_t stamp)
{
    InputEvent event;
    event.type = kInputClassButton | state;
    event.keyCode = keyCode;
    // keyCode and value share a union, so a button event carries its value in secondValue; writing
    // value would overwrite the key code.
    event.secondValue = value;
    event.stamp = stamp;
    Dispatch(event);
}

void InputDevice::DispatchPointer(std::uint16_t code, float value, float secondValue, std::uint32_t stamp)
{
    InputEvent event;
    event.type = kInputClassPointer | kInputMove;
    event.pointerCode = code;
    event.value = value;
    event.secondValue = secondValue;
    event.stamp = stamp;
    Dispatch(event);
}

void InputDevice::Dispatch(InputEvent& event)
{
    // By index: a handler may remove bindings while the walk runs.
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        InputBinding* binding = m_bindings[i];
        if (!EventMatchesBinding(binding->mask, binding->pointerCode, binding->buttonCode, event))
            continue;
        binding->handler.Invoke(&event);
    }
}

}  // namespace Brimsel
