#pragma once

namespace Platform {
class GraphicsDevice;
}

namespace Brimsel {

// The display manager's device when it is ready to draw, else null: every
// drawing call does nothing then.
Platform::GraphicsDevice* ReadyDevice();

}  // namespace Brimsel
