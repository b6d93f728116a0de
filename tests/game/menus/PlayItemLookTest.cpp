/*
 * Equips and takes off blades through the item manager and checks what play then holds: the shared
 * blade style and shape, the sounds asked of the pool, and the look a slash modifier lays over
 * them. The base fixture supplies the items, and SetUp replaces its look so that Equip reaches the
 * real style. The progress and HUD services are objects on a test's stack, so they are installed
 * before the first Equip and set back to null before the test ends.
 */
#include "game/menus/dojo/PlayItemLook.h"

#include "engine/sound/SoundEffectPool.h"
#include "game/menus/dojo/BladeSoundService.h"

#include "game/play/blade/BladeStyle.h"
#include "game/play/modifiers/SlashModifier.h"
#include "game/play/powerups/PowerHudService.h"
#include "game/progress/items/ItemManager.h"
#include "tests/game/progress/items/ItemTestSupport.h"

#include <tinyxml.h>

namespace {

// The real look of the game play instead of the recording one.
class PlayItemLookTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // Has to follow the base SetUp, or the recording look would stay in force.
        SetItemLook(&PlayItemLook::GetInstance());
    }
};

TEST_F(PlayItemLookTest, AnEquippedBladeColoursEverySlash)
{
    Start();
    Items().Equip(&Item("blade_ember"), kBladeKind);
    const BladeStyle& style = GetBladeStyle();
    ASSERT_EQ(style.keyCount, 2);
    EXPECT_EQ(style.keys[0].argb, 0xFFFF0000u);
    // Packed as alpha, red, green, blue: opaque, 255, 200, 0.
    EXPECT_EQ(style.keys[1].argb, 0xFFFFC800u);

    Items().Equip(&Item("blade_plain"), kBladeKind);
    EXPECT_EQ(GetBladeStyle().keyCount, 1);
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::LERP);
    EXPECT_FLOAT_EQ(GetBladeShape().startThickness, 2.0f);
    EXPECT_FLOAT_EQ(GetBladeShape().length, 1.5f);

    // Equipping null takes the blade off: the key goes back to white and the thickness from 2 to
    // 1, so nothing of the plain blade lingers.
    Items().Equip(nullptr, kBladeKind);
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::NONE);
    EXPECT_EQ(GetBladeStyle().keys[0].argb, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(GetBladeShape().startThickness, 1.0f);
}

TEST_F(PlayItemLookTest, SlashesAndFruitHearTheEquippedBlade)
{
    SoundEffectPool pool;
    g_globals.soundEffectPool = &pool;
    BladeSoundService service;
    SetProgressService(&service);
    Start();
    Items().Equip(&Item("blade_ember"), kBladeKind);
    // True means the blade's swipe replaces the slash's own; the false on the next line leaves the
    // fruit's impact sound to play as well.
    EXPECT_TRUE(GetProgressService().PlaySwipeSound(1.0f, 1.0f));
    EXPECT_FALSE(GetProgressService().PlayImpactSound(1.0f, 0.5f)) << "played on top of the fruit's own";
    int ember = 0;
    float impactWeight = 0.0f;
    // Nothing gives the slots back during this test, so both sounds are still there to find. The
    // hit's weight must be the 0.5 passed as second argument.
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
        const SoundEffectSlot& slot = pool.Slot(i);
        if (slot.free == 0 && slot.name == HashNameLower("ember-swipe"))
            ++ember;
        if (slot.free == 0 && slot.name == HashNameLower("ember-hit"))
            impactWeight = slot.weight;
    }
    EXPECT_EQ(ember, 1);
    EXPECT_FLOAT_EQ(impactWeight, 0.5f);

    Items().Equip(nullptr, kBladeKind);
    EXPECT_FALSE(GetProgressService().PlaySwipeSound(1.0f, 1.0f)) << "the slash's own swipe";
    SetProgressService(nullptr);
}

// A power's blade look covers the player's blade while it runs; when the
// last one ends the equipped blade is put on again through the items, seen.
TEST_F(PlayItemLookTest, ThePlayersBladeComesBackWhenAPowersBladeLookEnds)
{
    // The HUD's answer, as it hands the blade on to the progress service.
    struct BladeHud : PowerHudService {
        bool ReequipBlade() override { return GetProgressService().ReequipBlade(); }
    };
    BladeSoundService progress;
    BladeHud hud;
    SetProgressService(&progress);
    SetPowerHudService(&hud);
    Start();
    ItemInfo& ember = Item("blade_ember");
    Items().Equip(&ember, kBladeKind);
    // Cleared so that finding it set after Stop shows the blade was put on again through the
    // items, not merely repainted.
    ember.m_seen = false;

    TiXmlDocument document;
    // The colour is written red, green, blue, alpha, so 0,0,255,255 becomes 0xFF0000FF once packed
    // with alpha first.
    document.Parse(R"(<slash_mod length="2"><colour>0,0,255,255</colour></slash_mod>)");
    SlashModifier definition;
    definition.LoadCommon(*document.RootElement());
    // Only clones are run, which leaves the parsed definition unchanged for the second run below.
    std::unique_ptr<GameModifier> running = definition.Clone();
    running->Start(false, nullptr);
    ASSERT_EQ(GetBladeStyle().keyCount, 1);
    EXPECT_EQ(GetBladeStyle().keys[0].argb, 0xFF0000FFu);

    running->Stop();
    ASSERT_EQ(GetBladeStyle().keyCount, 2) << "the ember blade again";
    EXPECT_EQ(GetBladeStyle().keys[0].argb, 0xFFFF0000u);
    EXPECT_TRUE(ember.m_seen);

    Items().Equip(nullptr, kBladeKind);
    running = definition.Clone();
    running->Start(false, nullptr);
    running->Stop();
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::NONE) << "no blade: the default look";
    SetPowerHudService(nullptr);
    SetProgressService(nullptr);
}

}  // namespace
