#pragma once

namespace Platform {

// SIGINT and SIGTERM set a flag that the event pumps turn into a quit
// message. Installed unconditionally: a background job starts with SIGINT
// ignored, and Ctrl-C must still end the game cleanly.
void InstallInterruptHandler();
void RemoveInterruptHandler();
// True once per interrupt.
bool TakeInterrupt();

}  // namespace Platform
