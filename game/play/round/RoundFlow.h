#pragma once

// Round flow: pausing and saving.
inline void PauseGame(bool /*showMenu*/) {}
inline void SaveGame(bool /*saveGameInProgress*/) {}
