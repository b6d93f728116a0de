// The title screen and the mode choice drawn by OpenGL on SDL's offscreen
// driver from the built pack, once their menus have settled; the pictures
// are kept in the build folder.
#include "engine/models/Model.h"
#include "engine/models/ModelLoader.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/menus/gameover/FruitFactControl.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"
#include "game/ui/screens/BaseScreen.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace Platform;

// The areas counted below run from -240 to 240 across and from -180 to 180 upwards, so at this
// size one pixel is one logical unit.
constexpr int kWidth = 480;
constexpr int kHeight = 360;
// This brown has red 107, green 68 and blue 35, so it passes neither colour test: Orange needs red
// above 200, and Green needs green more than 30 above red.
constexpr PackedColour kBackground = 0xFF6B4423u;

bool Orange(PackedColour c) { return Channel(c, 16) > 200 && Channel(c, 8) > 110 && Channel(c, 0) < 90; }
// Asks for a lead over both other channels, so white and grey, whose channels are equal, do not
// pass however bright they are.
bool Green(PackedColour c) { return Channel(c, 8) > Channel(c, 16) + 30 && Channel(c, 8) > Channel(c, 0) + 30; }
bool Changed(PackedColour c) { return c != kBackground; }

class MenuPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.opened);
        m_screen.emplace(kWidth, kHeight, "menu pixel test");
        // With no offscreen device the test is skipped, not failed. TearDown runs all the same, so
        // it has to cope with a SetUp that stopped here, before the scene and the models were
        // made.
        if (!m_screen->Opened())
            GTEST_SKIP() << m_screen->Failure();
        m_device = &m_screen->Device();
        m_font.Load("fonts/font_zestrel.fnt");
        g_globals.mainFont = &m_font;
        m_numbers.Load("fonts/zestrel_numbers.fnt");
        g_globals.numbersFont = &m_numbers;
        MenuButton::LoadTextures();
        BaseScreen::LoadTextures();
        m_fruit = Brimsel::LoadModel("models/Fruit/watermelon_single.mmd");
        m_bomb = Brimsel::LoadModel("models/Fruit/Bomb.mmd");
        // Held in an optional so that it can be built after the textures and destroyed ahead of
        // them.
        m_scene.emplace();
        m_scene->world.fruitScale = 0.45f;
    }

    // Goes backwards through SetUp: first the scene, whose controls draw with the textures, then
    // the textures and models, and the device last of all. Waiting for the members' own
    // destruction would be too late to keep the unloading in this order.
    void TearDown() override
    {
        m_scene.reset();
        UnloadStringTables();
        FruitFactControl::UnloadTextures();
        GameOverScreen::UnloadTextures();
        GameModeScreen::UnloadTextures();
        MainScreen::UnloadTextures();
        BaseScreen::UnloadTextures();
        MenuButton::UnloadTextures();
        m_fruit.Reset();
        m_bomb.Reset();
        m_screen.reset();
    }

    void DrawEntities()
    {
        for (StandInEntity& entity : m_scene->world.entities) {
            const Brimsel::SmartPtr<Brimsel::Model>& model = entity.IsBomb() ? m_bomb : m_fruit;
            // Scattered ones have flown off in the real world.
            if (!model || entity.m_left || entity.m_scattered)
                continue;
            Matrix44 world = Matrix44::FromScale(entity.Scale());
            // The bomb is turned by 270 degrees about the x axis and the fruit by about -70, as
            // 1.22 radians is 69.9 degrees.
            const float turn = entity.IsBomb() ? 1.5f * 3.14159265f : -1.22f;
            world.RotateX(std::sin(turn), std::cos(turn));
            // The position is written into the last row after the turn, so the rotation does not
            // swing the model away from its place.
            world.m[3][0] = entity.Position().x;
            world.m[3][1] = entity.Position().y;
            Brimsel::RenderDepthSorted(model, world);
        }
    }

    std::vector<PackedColour> DrawFrame()
    {
        Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
        BeginLogicalFrame(kWidth, kHeight, kBackground);
        // Depth writes are on for the models only. They go off again for the controls, which cover
        // one another by the order of the layer passes.
        m_device->SetRenderState(RenderState::ZWriteEnable, 1);
        DrawEntities();
        m_device->SetRenderState(RenderState::ZWriteEnable, 0);
        ControlList& list = m_scene->list.List();
        list.PreRenderAll(kFrame);
        for (HUDLayer layer : kLayerPassOrder)
            list.DrawLayer(LayerBit(layer));
        // Read before EndFrame, while the frame just drawn is still the current one.
        std::vector<PackedColour> pixels = ReadPixels(*m_device, kWidth, kHeight);
        display.EndFrame();
        return pixels;
    }
    template <class Test>
    static int Count(const std::vector<PackedColour>& pixels, float left, float bottom, float right, float top,
                     Test test)
    {
        return CountLogicalPixels(pixels, kWidth, kHeight, left, bottom, right, top, test);
    }

    MainScreen* OpenTitle()
    {
        auto* title = m_scene->Keep(new MainScreen);
        title->Init();
        title->m_persistent = true;
        m_scene->list.List().Add(title);
        g_globals.mainScreen = title;
        return title;
    }

    // Declared ahead of all that is loaded from it, and so destroyed after them.
    MountedPack m_pack;
    std::optional<OffscreenPixelScope> m_screen;
    GraphicsDevice* m_device = nullptr;
    // These guards put the globals changed by the tests back when the fixture goes. For the length
    // of a test sound is held on and music off.
    ScopedValue<Brimsel::BitmapFont*> m_sharedFont{g_globals.mainFont};
    ScopedValue<Brimsel::BitmapFont*> m_numbersFont{g_globals.numbersFont};
    ScopedValue<std::uint8_t> m_language{g_globals.language};
    ScopedValue<GameOverScreen*> m_gameOver{g_globals.gameOverScreen};
    ScopedValue<MainScreen*> m_mainScreen{g_globals.mainScreen};
    ScopedValue<bool> m_soundOn{g_globals.soundOn, true};
    ScopedValue<bool> m_musicOn{g_globals.musicOn, false};
    Brimsel::BitmapFont m_font;
    Brimsel::BitmapFont m_numbers;
    Brimsel::SmartPtr<Brimsel::Model> m_fruit;
    Brimsel::SmartPtr<Brimsel::Model> m_bomb;
    std::optional<MenuScene> m_scene;
};

// The same title in French, for the eye: every word on it is French.
TEST_F(MenuPixelTest, TitleScreenInFrench)
{
    g_globals.language = 2;
    MainScreen* title = OpenTitle();
    // The menu has settled when the slide has reached exactly -1 and the title's own settling
    // value has dropped below 0.01.
    ASSERT_TRUE(m_scene->FramesUntil([&] { return g_globals.menuSlide == -1.0f && title->m_settle < 0.01f; }, 1200));
    m_scene->Frames(40);
    const std::vector<PackedColour> pixels = DrawFrame();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/menus_title_fr.png", pixels, kWidth, kHeight));
    // The words are left to the eye; only the ring is checked, with the same area and count as in
    // the English title.
    EXPECT_GT(Count(pixels, -60, -140, 90, 10, Orange), 300);
}

TEST_F(MenuPixelTest, GameOverScreen)
{
    // Loaded ahead of the screen that shows the texts; TearDown unloads the tables.
    LoadStringTables(0, ReadStringTableFile);
    g_globals.score = 120;
    m_scene->save.highScore = 340;
    m_scene->services.factText = "A watermelon is more than nine tenths water.";
    g_globals.menuSlide = 0.0f;
    // The mentor's head and body are given as 2 and 1, so that the same figure is drawn on each
    // run.
    auto* screen = new ::GameOverScreen(-1, -1.0f, 2, 1, -1, -1);
    g_globals.gameOverScreen = screen;
    screen->Init();
    m_scene->list.List().Add(screen);
    ASSERT_TRUE(m_scene->FramesUntil([&] { return screen->m_retryButton != nullptr; }));
    m_scene->Frames(30);
    const std::vector<PackedColour> pixels = DrawFrame();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/menus_game_over.png", pixels, kWidth, kHeight));
    // The title has climbed away; the parchment board stands on the right,
    // the mentor's robe beside it, the retry fruit and quit bomb below.
    const auto parchment = [](PackedColour c) {
        return Channel(c, 16) > 200 && Channel(c, 8) > 180 && Channel(c, 0) > 120;
    };
    // Blue has to lead red by more than 40; the background, with blue 35 and red 107, cannot pass.
    const auto robe = [](PackedColour c) { return Channel(c, 0) > Channel(c, 16) + 40; };
    // The area is 120 by 180, or 21600 pixels, so the board has to fill more than a third of it.
    EXPECT_GT(Count(pixels, 20, -40, 140, 140, parchment), 8000);
    EXPECT_GT(Count(pixels, -70, -90, 20, 40, robe), 2000);
    EXPECT_GT(Count(pixels, -130, -170, -30, -60, Green), 200);
}

TEST_F(MenuPixelTest, TitleScreen)
{
    MainScreen* title = OpenTitle();
    ASSERT_TRUE(m_scene->FramesUntil([&] { return g_globals.menuSlide == -1.0f && title->m_settle < 0.01f; }, 1200));
    // The badge runs on a timer of its own, so it is waited for separately after the menu has
    // settled.
    ASSERT_TRUE(m_scene->FramesUntil([&] { return title->m_hdBadgeTimer >= 2.5f; }));
    m_scene->Frames(20);
    const std::vector<PackedColour> pixels = DrawFrame();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/menus_title.png", pixels, kWidth, kHeight));
    // "ZEST" in orange at the top left, "REL" in green beside it.
    EXPECT_GT(Count(pixels, -240, 110, -40, 180, Orange), 400);
    EXPECT_GT(Count(pixels, -20, 90, 140, 180, Green), 300);
    // The play ring around the new-game fruit, the dojo and quit buttons.
    EXPECT_GT(Count(pixels, -60, -140, 90, 10, Orange), 300);
    // These buttons are checked for being drawn at all, not for a colour: 500 of the 7200 pixels
    // in the area must differ from the background.
    EXPECT_GT(Count(pixels, -180, -110, -100, -20, Changed), 500);
    EXPECT_GT(Count(pixels, 150, -150, 220, -60, Changed), 500);
    // The toggles in the top-right corner.
    EXPECT_GT(Count(pixels, 160, 150, 240, 180, Changed), 100);
}

TEST_F(MenuPixelTest, ModeChoice)
{
    MainScreen* title = OpenTitle();
    // The button's pointer is part of the condition, because the swipe below reads its position.
    ASSERT_TRUE(m_scene->FramesUntil([&] { return g_globals.menuSlide == -1.0f && title->m_newGameButton; }));
    m_scene->Frames(10);
    m_scene->Swipe(title->m_newGameButton->m_position);
    GameModeScreen* modes = nullptr;
    // The pointer is set anew on each try, and its state is read only once the search has found a
    // screen. When the wait succeeds, modes holds that screen.
    ASSERT_TRUE(m_scene->FramesUntil([&] { return (modes = m_scene->Find<GameModeScreen>()) && modes->m_state == 2; }));
    // The sign has a slide of its own, so state 2 alone does not mean that it is in place.
    ASSERT_TRUE(m_scene->FramesUntil([&] { return modes->m_signSlide > 0.999f; }));
    m_scene->Frames(20);
    const std::vector<PackedColour> pixels = DrawFrame();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/menus_mode_choice.png", pixels, kWidth, kHeight));
    // The CLASSIC ring in green around the watermelon.
    EXPECT_GT(Count(pixels, -130, 10, -10, 130, Green), 300);
    // The zen sign at (194, 29) and the mentor at the left edge.
    EXPECT_GT(Count(pixels, 160, 5, 230, 55, Changed), 500);
    EXPECT_GT(Count(pixels, -235, -110, -160, 10, Changed), 1000);
}

}  // namespace
