// A menu screen drawn by OpenGL on SDL's offscreen driver: the title bar
// slid in, a watermelon fruit button on its scratch backing, a back bomb,
// the swipe hint mid-stroke, a check box, a slider and an unlock banner,
// all from the built pack. The picture is kept in the build folder.
#include "engine/models/Model.h"
#include "engine/models/ModelLoader.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/BitmapFont.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/overlays/NotificationControl.h"
#include "game/ui/overlays/TutorialControl.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/widgets/CheckBox.h"
#include "game/ui/widgets/DropDown.h"
#include "game/ui/widgets/KeyboardControl.h"
#include "game/ui/widgets/SliderControl.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// The logical screen at 4:3 is 480 x 360, one unit a pixel here.
constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr PackedColour kBackground = 0xFF6B4423u;

int Brightness(PackedColour colour) { return Channel(colour, 16) + Channel(colour, 8) + Channel(colour, 0); }

bool Orange(PackedColour c) { return Channel(c, 16) > Channel(c, 0) + 100 && Channel(c, 8) > Channel(c, 0) + 40; }
bool Green(PackedColour c) { return Channel(c, 8) > Channel(c, 16) + 20; }
bool Dark(PackedColour c) { return Brightness(c) + 60 < Brightness(kBackground); }
bool Yellow(PackedColour c) { return Channel(c, 16) > 200 && Channel(c, 8) > 200 && Channel(c, 0) < 80; }

// The screen of the picture: only the title bar of its own.
class TitleBarScreen : public BaseScreen {
public:
    void Render(const Vector3&) override { DrawTitleBar(m_title, m_slide, m_titlePosition); }
    void Update(float) override
    {
        if (!m_frozen)
            m_slide += (1.0f - m_slide) * 0.25f;
    }

    TextureRef m_title;
    Vector3 m_titlePosition;
    bool m_frozen = false;
};

class ScreenPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.opened);
        m_screen.emplace(kWidth, kHeight, "screen pixel test");
        if (!m_screen->Opened())
            GTEST_SKIP() << m_screen->Failure();
        m_device = &m_screen->Device();
        m_font.Load("fonts/font_zestrel.fnt");
        g_globals.mainFont = &m_font;
        MenuButton::LoadTextures();
        BaseScreen::LoadTextures();
        CheckBox::LoadTextures();
        SliderControl::LoadTextures();
        NotificationControl::LoadTextures();
    }

    void TearDown() override
    {
        NotificationControl::UnloadTextures();
        SliderControl::UnloadTextures();
        CheckBox::UnloadTextures();
        BaseScreen::UnloadTextures();
        MenuButton::UnloadTextures();
        m_screen.reset();
    }

    // The world, as the game state draws it before the layers: the held
    // fruit and bombs.
    void DrawEntities()
    {
        for (StandInEntity& entity : m_world.entities) {
            const Brimsel::SmartPtr<Brimsel::Model>& model = entity.IsBomb() ? m_bomb : m_fruit;
            Matrix44 world = Matrix44::FromScale(entity.Scale());
            const float turn = entity.IsBomb() ? 1.5f * 3.14159265f : -1.22f;
            world.RotateX(std::sin(turn), std::cos(turn));
            world.m[3][0] = entity.Position().x;
            world.m[3][1] = entity.Position().y;
            Brimsel::RenderDepthSorted(model, world);
        }
    }

    // The frame's own states, then the logical screen in an orthographic
    // projection whose depth grows away from the viewer (the backings at
    // z -5500 lie behind the world).
    void BeginFrame()
    {
        BeginLogicalFrame(kWidth, kHeight, kBackground);
        // The world writes depth; the controls test against it but do not
        // write, so the backings at z -5500 hide behind the fruit while text
        // at depth 0 still shows on a banner at depth 1.
        m_device->SetRenderState(RenderState::ZWriteEnable, 1);
    }

    // One frame's drawing of the list over the world, read back.
    std::vector<PackedColour> DrawFrame(ControlList& list)
    {
        BeginFrame();
        DrawEntities();
        m_device->SetRenderState(RenderState::ZWriteEnable, 0);
        list.PreRenderAll(kFrame);
        for (HUDLayer layer : kLayerPassOrder)
            list.DrawLayer(LayerBit(layer));
        std::vector<PackedColour> pixels = ReadPixels(*m_device, kWidth, kHeight);
        Brimsel::DisplayManagerPC::Instance().EndFrame();
        return pixels;
    }
    // How many pixels of a logical rectangle pass a test.
    template <class Test>
    static int Count(const std::vector<PackedColour>& pixels, float left, float bottom, float right, float top,
                     Test test)
    {
        return CountLogicalPixels(pixels, kWidth, kHeight, left, bottom, right, top, test);
    }
    // The pixel of a logical point (origin at the centre, y up).
    static PackedColour At(const std::vector<PackedColour>& pixels, float x, float y)
    {
        return LogicalPixelAt(pixels, kWidth, kHeight, x, y);
    }

    MountedPack m_pack;
    std::optional<OffscreenPixelScope> m_screen;
    GraphicsDevice* m_device = nullptr;
    ScopedValue<float> m_resting{g_globals.menuSlide, -1.0f};
    ScopedValue<float> m_bombSize{g_globals.bombSize, 36.0f};
    ScopedValue<Brimsel::BitmapFont*> m_sharedFont{g_globals.mainFont};
    ScopedValue<TutorialControl*> m_hint{g_globals.tutorialControl};
    Brimsel::BitmapFont m_font;
    TouchDriver m_touches;
    StandInWorld m_world;
    Brimsel::SmartPtr<Brimsel::Model> m_fruit;
    Brimsel::SmartPtr<Brimsel::Model> m_bomb;
};

TEST_F(ScreenPixelTest, TitleBarAndFruitButton)
{
    m_fruit = Brimsel::LoadModel("models/Fruit/watermelon_single.mmd");
    m_bomb = Brimsel::LoadModel("models/Fruit/Bomb.mmd");
    ASSERT_TRUE(m_fruit && m_bomb);
    m_world.fruitScale = 0.45f;

    ListScope scope;
    TutorialControl hint;
    hint.Init();
    hint.m_persistent = true;
    scope.List().Add(&hint);
    g_globals.tutorialControl = &hint;

    auto* screen = new TitleBarScreen;
    scope.List().Add(screen);
    const Vector3 fruitAt{-90.0f, -20.0f, 0.0f};
    auto* fruit = new MenuButton(TextureRef(), fruitAt, {}, 3, Vector3{}, {});
    fruit->Init();
    scope.List().Add(fruit);
    auto* back = new MenuButton(LoadLocalisedTexture("back_icon.tex"), Vector3{160.0f, -120.0f, 0.0f}, {},
                                m_world.fruitCount, Vector3{}, {});
    back->Init();
    scope.List().Add(back);
    auto* box = new CheckBox(Vector3{60.0f, 40.0f, -1.0f}, Vector3{1.0f, 1.0f, 1.0f}, "Sound");
    scope.List().Add(box);
    auto* slider = new SliderControl(Vector3{80.0f, -10.0f, -1.0f}, Vector3{1.0f, 1.0f, 1.0f}, "Music", 0, 100, 1, 70);
    slider->m_barWidth = 150.0f;
    scope.List().Add(slider);
    auto* banner = new NotificationControl("Unlocked", 0, LoadLocalisedTexture("back_icon.tex"), 2);
    banner->Init();
    scope.List().Add(banner);

    for (int i = 0; i < 40; ++i)
        scope.Frame();
    // The finger mid-stroke across the fruit.
    hint.AttachToButton(fruit);
    hint.m_hintTimer = 1.2f;
    scope.Frame(0.0f);

    const std::vector<PackedColour> pixels = DrawFrame(scope.List());
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/ui_screen.png", pixels, kWidth, kHeight));

    const auto count = [&pixels](float left, float bottom, float right, float top, auto test) {
        return Count(pixels, left, bottom, right, top, test);
    };
    // The logo's letters, slid down to rest around (W/2 - 66, H/2 - 26).
    EXPECT_GT(count(140.0f, 135.0f, 235.0f, 175.0f, Orange), 300);
    // The strips darken the corners they cover and leave the middle alone.
    EXPECT_LT(Brightness(At(pixels, -230.0f, -170.0f)), Brightness(kBackground));
    EXPECT_LT(Brightness(At(pixels, 236.0f, 140.0f)), Brightness(kBackground));
    EXPECT_EQ(At(pixels, -150.0f, 100.0f), kBackground);
    // The watermelon held at its button, on the dark scratch backing that
    // shows around it.
    EXPECT_GT(count(fruitAt.x - 12.0f, fruitAt.y - 12.0f, fruitAt.x + 12.0f, fruitAt.y + 12.0f, Green), 250);
    EXPECT_GT(count(fruitAt.x - 44.0f, fruitAt.y - 44.0f, fruitAt.x - 26.0f, fruitAt.y + 44.0f, Dark), 150);
    // The ticked box, and the banner's title over its backing.
    EXPECT_GT(count(50.0f, 30.0f, 70.0f, 50.0f, Green), 20);
    EXPECT_GT(count(-80.0f, 150.0f, 0.0f, 170.0f, [](PackedColour c) { return Brightness(c) < 200; }), 40);
    EXPECT_GT(count(105.0f, 33.0f, 170.0f, 52.0f, Yellow), 40);  // "Sound"

    scope.List().Remove(&hint);
}

TEST_F(ScreenPixelTest, AHiddenTitleBarLeavesTheScreenAndTheTitleRisesWithIt)
{
    ListScope scope;
    auto* screen = new TitleBarScreen;
    screen->m_title = LoadLocalisedTexture("checked.tex");
    screen->m_titlePosition = Vector3{-100.0f, 100.0f, 0.0f};
    screen->m_frozen = true;
    scope.List().Add(screen);
    // Slide 0: both strips and the logo off screen, the title 55 lower.
    const std::vector<PackedColour> hidden = DrawFrame(scope.List());
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/ui_title_hidden.png", hidden, kWidth, kHeight));
    EXPECT_EQ(At(hidden, 236.0f, 140.0f), kBackground);
    EXPECT_EQ(At(hidden, -236.0f, -140.0f), kBackground);
    EXPECT_EQ(Count(hidden, 100.0f, 115.0f, 239.0f, 150.0f, Orange), 0);
    const auto ticked = [](PackedColour c) { return Green(c); };
    EXPECT_GT(Count(hidden, -110.0f, 35.0f, -90.0f, 55.0f, ticked), 20);
    EXPECT_EQ(Count(hidden, -110.0f, 90.0f, -90.0f, 110.0f, ticked), 0);

    screen->m_slide = 1.0f;
    const std::vector<PackedColour> shown = DrawFrame(scope.List());
    EXPECT_GT(Count(shown, -110.0f, 90.0f, -90.0f, 110.0f, ticked), 20);
    EXPECT_GT(Count(shown, 100.0f, 115.0f, 239.0f, 150.0f, Orange), 100);
    EXPECT_LT(Brightness(At(shown, -236.0f, -140.0f)), Brightness(kBackground));
}

TEST_F(ScreenPixelTest, KeyboardTypedTextAndAnOpenDropDown)
{
    ListScope scope;
    auto* keyboard = new KeyboardControl;
    keyboard->m_position = Vector3{100.0f, -70.0f, 0.0f};
    keyboard->m_maxLength = 5;
    keyboard->m_keyTexture = LoadLocalisedTexture("keyboard_key.tex");
    keyboard->m_spaceKeyTexture = LoadLocalisedTexture("keyboard_space_key.tex");
    keyboard->m_backKeyTexture = LoadLocalisedTexture("keyboard_back_key.tex");
    keyboard->m_fieldTexture = LoadLocalisedTexture("keyboard_field.tex");
    keyboard->m_toggleTexture = LoadLocalisedTexture("keyboard_toggle.tex");
    keyboard->m_spaceTexture = LoadLocalisedTexture("keyboard_space.tex");
    keyboard->m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
    keyboard->Init();
    scope.List().Add(keyboard);
    keyboard->AddCharacter("\xE3\x81\x9F", 4.0f);  // た
    keyboard->AddCharacter("\xE3\x81\x93", -3.0f);  // こ
    keyboard->AddCharacter("\xE3\x82\x84", 2.0f);  // や

    ListBox::LoadTextures();
    ComboBox::LoadTextures();
    VerticalScroller::LoadTextures();
    const OptionList options = {"English",
                                "Fran\xC3\xA7"
                                "ais",
                                "Deutsch", "Espa\xC3\xB1ol", "Italiano"};
    ComboBox* combo = MakeComboBox(options, 1, Vector3{-150.0f, 120.0f, 0.0f});
    combo->m_font = &m_font;
    combo->m_label = "Language";
    scope.List().Add(combo);
    TouchDriver::Press(0, -150.0f, 120.0f);
    scope.List().Update(kFrame);
    TouchDriver::Age();
    TouchDriver::Release(0);
    for (int i = 0; i < 3; ++i)
        scope.Frame();
    ASSERT_NE(combo->m_list, nullptr);

    const std::vector<PackedColour> pixels = DrawFrame(scope.List());
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/ui_keyboard.png", pixels, kWidth, kHeight));
    // Key glyphs: white strokes on the brown keys of the left grid.
    const auto white = [](PackedColour c) { return Brightness(c) > 600; };
    EXPECT_GT(Count(pixels, -30.0f, -60.0f, 60.0f, 40.0f, white), 100);
    // The typed kana on their backings in the field above the keys.
    EXPECT_GT(Count(pixels, 45.0f, 65.0f, 105.0f, 85.0f, white), 20);
    // The open list: its rows below the box, the chosen one blue.
    const auto blue = [](PackedColour c) { return Channel(c, 0) > 200 && Channel(c, 16) < 60; };
    EXPECT_GT(Count(pixels, -210.0f, 70.0f, -90.0f, 110.0f, blue), 200);

    VerticalScroller::UnloadTextures();
    ComboBox::UnloadTextures();
    ListBox::UnloadTextures();
}

}  // namespace
