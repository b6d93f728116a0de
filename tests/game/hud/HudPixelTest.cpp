// The HUD of a round in progress drawn by OpenGL on SDL's offscreen driver
// from the built pack: the score at the top left with its best below, the
// crosses at the top right with the first struck, a combo popup and a
// critical popup on the playfield. The picture is kept in the build folder.
#include "engine/render/DisplayManager.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/hud/HudFonts.h"
#include "game/hud/HudRoundScreens.h"
#include "game/hud/MissControl.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/ControlList.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/game/hud/HudPixels.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Platform;

constexpr int kWidth = kHudWidth;
constexpr int kHeight = kHudHeight;
constexpr float kFrame = 1.0f / 60.0f;
constexpr PackedColour kBackground = 0xFF283848u;

bool Red(PackedColour c) { return Channel(c, 16) > 150 && Channel(c, 8) < 90 && Channel(c, 0) < 90; }
bool Grey(PackedColour c)
{
    return Channel(c, 16) > 110 && std::abs(Channel(c, 16) - Channel(c, 0)) < 20 && Channel(c, 8) > 110;
}
bool Golden(PackedColour c) { return Channel(c, 16) > 200 && Channel(c, 8) > 140 && Channel(c, 0) < 150; }
bool LightBlue(PackedColour c) { return Channel(c, 0) > 200 && Channel(c, 16) < 170; }

TEST(HudPixelTest, ARoundInProgressShowsTheScoreTheCrossesAndPopups)
{
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    OffscreenPixelScope screen(kWidth, kHeight, "hud pixel test");
    if (!screen.Opened())
        GTEST_SKIP() << screen.Failure();
    {
        ScopedValue<GameGlobals> globals(g_globals);
        SaveData save;
        save.modeHighScores[GameMode::CLASSIC] = 150;
        g_globals = GameGlobals();
        g_globals.saveData = &save;
        g_globals.gameMode = GameMode::CLASSIC;
        g_globals.score = 0;
        LoadStringTables(0, ReadStringTableFile);
        LoadSharedFonts();

        HudRoundScreens hud;
        hud.CreateControls();
        ControlList& list = *g_globals.controlList;
        list.Update(kFrame);
        // The round so far: points counted up to, one miss, then a combo and
        // a critical hit whose popups have popped in and hold.
        g_globals.score = 137;
        g_globals.misses = 1;
        for (int i = 0; i < 60 * 10; ++i)
            list.Update(kFrame);
        MissControl::ShowComboPopup(MissControl::AcquirePopup(), 40.0f, 10.0f, 0.0f, 5);
        MissControl::ShowCriticalPopup(MissControl::AcquirePopup(), -110.0f, -90.0f, 0.0f);
        for (int i = 0; i < 12; ++i)
            list.Update(kFrame);
        ASSERT_LT(MissControl::GetPoolPopup(0)->m_timer, 1.5f);
        ASSERT_GT(MissControl::GetPoolPopup(0)->m_timer, 0.2f);

        const std::vector<PackedColour> pixels = DrawHudLayers(screen.Device(), list, kBackground, kFrame);
        EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/hud_round.png", pixels, kWidth, kHeight));

        // The score's digits right of the fruit icon, the icon red.
        EXPECT_GT(CountHudPixels(pixels, -212.0f, 150.0f, -150.0f, 175.0f, Golden), 60);
        EXPECT_GT(CountHudPixels(pixels, -238.0f, 150.0f, -214.0f, 174.0f, Red), 60);
        // The first cross struck red, the other two grey.
        EXPECT_GT(CountHudPixels(pixels, 181.0f, 162.0f, 196.0f, 177.0f, Red), 15);
        EXPECT_GT(CountHudPixels(pixels, 196.0f, 157.0f, 217.0f, 178.0f, Grey), 15);
        EXPECT_EQ(CountHudPixels(pixels, 196.0f, 157.0f, 217.0f, 178.0f, Red), 0);
        // The combo popup where it was shown, the critical popup in blue.
        EXPECT_GT(CountHudPixels(pixels, -10.0f, 0.0f, 90.0f, 20.0f, Golden), 40);
        EXPECT_GT(CountHudPixels(pixels, -160.0f, -100.0f, -60.0f, -80.0f, LightBlue), 100);
        EXPECT_EQ(HudPixelAt(pixels, 0.0f, -150.0f), kBackground);

        // The menus slid in after a new best: the score grown at the middle
        // left under its caption, the banner popped in, the crosses gone.
        save.goShowHighScore = true;
        g_globals.menuSlide = 1.0f;
        g_globals.menuMode = true;
        for (int i = 0; i < 60 * 2; ++i)
            list.Update(kFrame);
        const std::vector<PackedColour> menu = DrawHudLayers(screen.Device(), list, kBackground, kFrame);
        EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/hud_menu.png", menu, kWidth, kHeight));
        EXPECT_GT(CountHudPixels(menu, -200.0f, 40.0f, -120.0f, 70.0f, Golden), 150) << "the grown score";
        EXPECT_GT(CountHudPixels(menu, -220.0f, 95.0f, -100.0f, 120.0f, Golden), 100) << "the caption";
        EXPECT_GT(CountHudPixels(menu, -140.0f, 70.0f, -50.0f, 100.0f, Red), 60) << "the banner";
        EXPECT_EQ(CountHudPixels(menu, 150.0f, 150.0f, 240.0f, 180.0f, Red), 0) << "no crosses";

        hud.DestroyControls();
        UnloadSharedFonts();
        UnloadStringTables();
    }
}

}  // namespace
