#pragma once

namespace Platform {

class InputContext;

// Feeds an input context from SDL's keyboard, mouse and window events.
// Mouse events that SDL makes up from touches are dropped: touches arrive as
// contacts of their own.
void StartSdlInputFeed(InputContext& context);
void StopSdlInputFeed(InputContext& context);

}  // namespace Platform
