#pragma once

// The dojo's part of the game set-up, after the save record, the
// achievements and the power-ups are loaded: equips reach the play floor,
// the inventory and the coins are read, the screens' pictures loaded.
void SetUpDojo();
// Its part of the shut-down, after the final save.
void ShutDownDojo();
