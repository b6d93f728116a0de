/*
 * Creates the devices, loads the mapping text into bindings and polls the devices so their events
 * reach the handlers. The manager owns each binding, while every device holds plain pointers to
 * the same ones. Devices have to exist before bindings are added, and bindings before BindAction,
 * because neither step reaches back to things added later.
 */
#include "engine/input/InputManager.h"

#include "engine/core/NameHash.h"
#include "engine/files/FileHandle.h"
#include "engine/input/InputDeviceDXKeyboard.h"
#include "engine/input/InputDeviceDXMouse.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/MappingParser.h"
#include "platform/input/InputContext.h"

#include <algorithm>

namespace Brimsel {

InputManager& InputManager::GetInstance()
{
    static InputManager instance;
    return instance;
}

InputManager::~InputManager() { Shutdown(); }

void InputManager::SetQueueEvents(bool flag)
{
    for (const auto& device : m_devices)
        device->SetQueueEvents(flag);
}

void InputManager::CreateDevices()
{
    Platform::InputContext* context = Platform::OpenInputContext();
    if (!context)
        return;

    auto keyboard = std::make_unique<InputDeviceDXKeyboard>(context);
    keyboard->Create();
    m_devices.push_back(std::move(keyboard));

    if (context->TouchAvailable()) {
        auto touch = std::make_unique<InputDevicePCTouch>(context);
        touch->Create();
        // The mouse looks the touch device up through this global, so that it can defer to it.
        InputDevicePCTouch::SetGlobal(touch.get());
        m_devices.push_back(std::move(touch));
    }

    auto mouse = std::make_unique<InputDeviceDXMouse>(context);
    mouse->Create();
    mouse->SetDeferToTouch(true);
    m_devices.push_back(std::move(mouse));
}

void InputManager::Shutdown()
{
    // The order matters: bindings leave the devices' lists before they are freed, the global is
    // cleared before its device goes, and the context closes last because the devices keep a
    // pointer to it.
    RemoveBindings(0);
    for (const auto& device : m_devices)
        device->Release();
    InputDevicePCTouch::SetGlobal(nullptr);
    m_devices.clear();
    Platform::CloseInputContext();
}

void InputManager::ResetDevices()
{
    for (const auto& device : m_devices)
        device->Reset();
}

bool InputManager::LoadMappings()
{
    if (!FileHandle::Exists(kMappingFile))
        return false;
    FileHandle file(kMappingFile);
    if (!file.ReadAll())
        return false;
    LoadMappingText(reinterpret_cast<const char*>(file.GetData()), file.GetLength());
    // True means the file was read, even if no line in it gave a binding.
    return true;
}

void InputManager::LoadMappingText(const char* text, std::size_t length)
{
    // Every binding from mapping text gets this one set number, so RemoveBindings can drop them
    // together. Loading again without that adds a second copy of each.
    const std::uint32_t set = HashNameLower(kMappingFile);
    for (const ParsedBinding& parsed : ParseMappingText(text, length)) {
        auto binding = std::make_unique<InputBinding>();
        binding->action = parsed.action;
        binding->set = set;
        binding->mask = parsed.mask;
        binding->pointerCode = parsed.pointerCode;
        binding->buttonCode = parsed.buttonCode;
        AddBinding(std::move(binding));
    }
}

void InputManager::AddBinding(std::unique_ptr<InputBinding> binding)
{
    // The pointers stay valid after the move and when m_bindings grows, since only the unique_ptr
    // moves, not the binding it owns.
    for (const auto& device : m_devices)
        device->AddBinding(binding.get());
    m_bindings.push_back(std::move(binding));
}

// Sets the handler on every binding of the action, so several lines can lead to one handler.
void InputManager::BindAction(std::uint32_t action, const Delegate1<bool, InputEvent*>& handler)
{
    for (const auto& binding : m_bindings) {
        if (binding->action == action)
            binding->handler = handler;
    }
}

void InputManager::RemoveBindings(std::uint32_t set)
{
    // The devices drop their pointers first; freeing the bindings before that would leave the
    // lists dangling.
    for (const auto& device : m_devices)
        device->RemoveBindings(set);
    std::erase_if(m_bindings,
                  [set](const std::unique_ptr<InputBinding>& binding) { return set == 0 || binding->set == set; });
}

void InputManager::PollDevices(float dt)
{
    for (const auto& device : m_devices)
        device->Poll(dt);
}

}  // namespace Brimsel
