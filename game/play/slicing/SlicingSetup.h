#pragma once

// Installs the classes of fruit, bombs, blasts, coins and cutting slashes in
// the entity factory, and tells the blades when a wave glows critical.
void SetUpSlicing();
