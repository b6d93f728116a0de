// The shop drawn by OpenGL on SDL's offscreen driver from the built pack,
// with the ember blade selected: the store wall, the rows of the list with
// their icons, the dialog box describing the blade and the equip sign. The
// picture is kept in the build folder.
#include "engine/files/ScrambleTable.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/ShopListItem.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/widgets/ScrollingMenu.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Platform;

constexpr int kWidth = 480;
constexpr int kHeight = 360;

// Sum of red, green and blue, from 0 to 765.
int Brightness(PackedColour c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); }
bool Parchment(PackedColour c) { return Channel(c, 16) > 200 && Channel(c, 8) > 180 && Channel(c, 0) > 120; }
// Red must exceed blue by more than 20, which keeps greys and the black background out.
bool Wood(PackedColour c) { return Channel(c, 16) > Channel(c, 0) + 20 && Brightness(c) < 330; }
// A grey of 240 passes with 720, one of 230 fails with 690.
bool White(PackedColour c) { return Brightness(c) > 700; }
bool Ember(PackedColour c) { return Channel(c, 16) > 200 && Channel(c, 8) < 170 && Channel(c, 0) < 90; }

class ShopPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.opened);
        // Held in an optional so that it opens only after the pack is known to be there, and can
        // be closed by hand in TearDown.
        m_screen.emplace(kWidth, kHeight, "shop pixel test");
        // Without a working offscreen driver the test is skipped, not failed.
        if (!m_screen->Opened())
            GTEST_SKIP() << m_screen->Failure();
        m_device = &m_screen->Device();
        m_font.Load("fonts/font_zestrel.fnt");
        g_globals.mainFont = &m_font;
        g_globals.saveData = &m_save;
        LoadStringTables(0, ReadStringTableFile);
        AchievementManager::GetInstance()->Load();
        ItemManager::GetInstance().Load();
        MenuButton::LoadTextures();
        ShopScreen::LoadTextures();
    }

    void TearDown() override
    {
        // TearDown also runs after a skip or a failed ASSERT in SetUp. A null device means that
        // nothing was loaded, so there is nothing to unload.
        if (!m_device)
            return;
        ShopScreen::UnloadTextures();
        MenuButton::UnloadTextures();
        ItemManager::GetInstance().DeleteItems();
        AchievementManager::GetInstance()->Clear();
        UnloadStringTables();
        // Goes last, because the textures above must be released while their graphics context
        // still exists.
        m_screen.reset();
    }

    // Clears to opaque black, prepares the controls once, then draws the layers in pass order. It
    // leaves the frame open, so the caller has to end it.
    void DrawFrame()
    {
        BeginLogicalFrame(kWidth, kHeight, 0xFF000000u);
        m_scope.List().PreRenderAll(kFrame);
        for (HUDLayer layer : kLayerPassOrder)
            m_scope.List().DrawLayer(LayerBit(layer));
    }

    static PackedColour At(const std::vector<PackedColour>& pixels, float x, float y)
    {
        return LogicalPixelAt(pixels, kWidth, kHeight, x, y);
    }

    // Members are constructed in this order, so scrambling is in force before the pack is mounted
    // and until after it is gone.
    ScopedXmlScrambling m_scrambling{true};
    MountedPack m_pack;
    std::optional<OffscreenPixelScope> m_screen;
    GraphicsDevice* m_device = nullptr;
    ScopedValue<Brimsel::BitmapFont*> m_sharedFont{g_globals.mainFont};
    ScopedValue<SaveData*> m_liveSave{g_globals.saveData};
    ScopedValue<float> m_frameTime{g_globals.frameTime, kFrame};
    SaveData m_save;
    Brimsel::BitmapFont m_font;
    TouchDriver m_touches;
    // Declared last and so destroyed first, while the font and save record are still alive.
    ListScope m_scope;
};

TEST_F(ShopPixelTest, TheEmberBladeSelected)
{
    ItemManager::GetInstance().UnlockItem(HashNameLower("blade_ember"));
    // Static, so a scroll position would outlast the screen that left it.
    ShopScreen::s_savedScroll = 0.0f;
    auto* shop = new ShopScreen(nullptr);
    m_scope.List().Add(shop);
    shop->Init();
    ShopListItem* ember = nullptr;
    float above = 0.0f;
    // Adds up the heights of the rows before the ember blade. With two rows of 40 above it, the
    // sum is 80 and a scroll of -80 brings it to the selected place.
    for (ScrollingMenuItem* item : shop->m_list->m_items) {
        if (static_cast<ShopListItem*>(item)->m_item->m_name == "blade_ember") {
            ember = static_cast<ShopListItem*>(item);
            break;
        }
        above += item->GetHeight();
    }
    ASSERT_NE(ember, nullptr);
    shop->m_list->m_scroll.y = -above;
    // Waits for the row to be selected, its glow to be full and the equip button to exist. If 200
    // frames are not enough, the asserts below stop the test before the pointers are used.
    for (int i = 0; i < 200 &&
         !(shop->m_state == ShopScreen::SHOP_READY && shop->m_selectedRow == ember && shop->m_equipButton &&
           ember->m_selectGlow >= 1.0f);
         ++i)
        m_scope.Frame();
    ASSERT_EQ(shop->m_selectedRow, ember);
    ASSERT_NE(shop->m_equipButton, nullptr);
    // Time for movement that the condition above does not watch.
    for (int i = 0; i < 20; ++i)
        m_scope.Frame();

    DrawFrame();
    // Read before EndFrame, since a back buffer's content is not guaranteed after a swap.
    const std::vector<PackedColour> pixels = ReadPixels(*m_device, kWidth, kHeight);
    Brimsel::DisplayManagerPC::Instance().EndFrame();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/dojo_shop.png", pixels, kWidth, kHeight));

    const auto count = [&pixels](float left, float bottom, float right, float top, bool (*test)(PackedColour)) {
        return CountLogicalPixels(pixels, kWidth, kHeight, left, bottom, right, top, test);
    };
    const float x0 = shop->PanelX();
    // The dialog box on the right panel, with the blade's description in
    // brown across it.
    EXPECT_GT(count(x0 - 80.0f, -60.0f, x0 + 70.0f, 50.0f, Parchment), 4000);
    // A parchment pixel sums to more than 500, so the limit of 450 counts the lettering and not
    // the paper behind it.
    EXPECT_GT(count(x0 - 80.0f, -20.0f, x0 + 80.0f, 20.0f, [](PackedColour c) { return Brightness(c) < 450; }), 100);
    // The store wall behind the list, the selected row's title in white and
    // the ember blade's icon beside it.
    const float listLeft = -kWidth * 0.5f;
    // x = 0 is the middle of the picture, so the left edge is -240.
    EXPECT_GT(count(listLeft, -170.0f, listLeft + 200.0f, -120.0f, Wood), 2000);
    EXPECT_GT(count(listLeft + 60.0f, ember->m_position.y, listLeft + 260.0f, ember->m_position.y + 30.0f, White), 80);
    // A square of 64 units centred on the icon.
    EXPECT_GT(count(ember->m_iconPosition.x - 32.0f, ember->m_iconPosition.y - 32.0f, ember->m_iconPosition.x + 32.0f,
                    ember->m_iconPosition.y + 32.0f, Ember),
              60);
}

}  // namespace
