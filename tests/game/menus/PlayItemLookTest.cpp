#include "game/menus/dojo/PlayItemLook.h"

#include "game/play/blade/BladeStyle.h"
#include "game/progress/items/ItemManager.h"
#include "tests/game/progress/items/ItemTestSupport.h"

namespace {

// The real look of the game play instead of the recording one.
class PlayItemLookTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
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
    EXPECT_EQ(style.keys[1].argb, 0xFFFFC800u);

    Items().Equip(&Item("blade_plain"), kBladeKind);
    EXPECT_EQ(GetBladeStyle().keyCount, 1);
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::LERP);
    EXPECT_FLOAT_EQ(GetBladeShape().startThickness, 2.0f);
    EXPECT_FLOAT_EQ(GetBladeShape().length, 1.5f);

    Items().Equip(nullptr, kBladeKind);
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::NONE);
    EXPECT_EQ(GetBladeStyle().keys[0].argb, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(GetBladeShape().startThickness, 1.0f);
}

}  // namespace
