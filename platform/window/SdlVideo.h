#pragma once

// Platform-internal: starts SDL's video subsystem once, on first need, and
// keeps it until the program ends.

namespace Platform {

// False when SDL video cannot start (no display and no offscreen driver).
bool EnsureSdlVideo();

}  // namespace Platform
