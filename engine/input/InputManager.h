#pragma once

namespace Brimsel {

// The engine's input hub: devices, mapping files and bound actions.
class InputManager {
public:
    static InputManager& GetInstance()
    {
        static InputManager instance;
        return instance;
    }

    // Every device forgets its held state (the window lost the focus).
    void ResetDevices() {}
};

}  // namespace Brimsel
