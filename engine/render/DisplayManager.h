#pragma once

namespace Brimsel {

// The owner of the window and the graphics device. The frame operations are
// called once per frame by the main routine.
class DisplayManager {
public:
    virtual ~DisplayManager() = default;

    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual void Present() {}
};

class DisplayManagerPC : public DisplayManager {
public:
    static DisplayManagerPC& Instance();
};

}  // namespace Brimsel
