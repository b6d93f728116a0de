#pragma once

// The game driver for a test: saves in a temporary folder, the globals the
// game changes put back afterwards, and a failed start reported.
#include "tests/game/app/GameDriver.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// Made before the driver and undone after it has stopped the game.
struct WholeGameSessionScope {
    TempFolder saves;
    const ScopedValue<GameGlobals> globals{g_globals};
    const ScopedValue<FrameStateDriver> driver{g_frameStateDriver};
};

class WholeGameSession : private WholeGameSessionScope, public GameDriver {
public:
    WholeGameSession() : GameDriver(saves.Path(), ZESTREL_GAMEDATA_DIR) {}

    void Start() { ASSERT_TRUE(GameDriver::Start()) << "the game opened no touch screen"; }
};
