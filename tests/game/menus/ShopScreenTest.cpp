/*
 * Tests the shop in two parts: the text of a row, worked out from an item and the save data alone,
 * and the live screen with its list, equip button and saved scroll position. Both suite names
 * stand for the same dojo fixture, which supplies the save, the items and the record of played
 * cues. The screen tests open the shop, then step frames until a condition holds, because
 * settling, scrolling and equipping take several frames.
 */
#include "game/menus/dojo/ShopScreen.h"

#include "game/menus/dojo/ShopListItem.h"
#include "game/progress/items/GameBackground.h"
#include "tests/game/menus/DojoTestSupport.h"

namespace {

using ShopTextTest = DojoTest;
using ShopScreenTest = DojoTest;

TEST_F(ShopTextTest, LockedRowsTellWhatIsLeftAndOwnedOnesTheirDescription)
{
    ItemInfo item;
    item.m_description = "A fine blade";
    item.m_requirementText = "Land %d more criticals";
    item.m_singularText = "Land one more critical";
    item.m_totalStat = "crits_total";
    item.m_countDownFrom = 100;
    struct Case {
        std::int32_t cost, countDownFrom, stat;
        const char* expected;
    };
    // A cost above 0 selects the requirement text, while 0 and -1 both select the description.
    // With a count-down of 100, a statistic of 97 leaves 3 and one of 99 leaves 1, which switches
    // to the singular text; 140 would leave -40.
    const Case cases[] = {
        {1, 100, 97, "Land 3 more criticals"},  {1, 100, 99, "Land one more critical"},
        {1, 100, 140, "Land 0 more criticals"},  // never below 0
        {1, 0, 12, "Land 12 more criticals"},  // no count-down: the statistic itself
        {0, 100, 97, "A fine blade"},           {-1, 100, 97, "A fine blade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        save.SetStat("crits_total", c.stat);
        item.m_cost = c.cost;
        item.m_countDownFrom = c.countDownFrom;
        EXPECT_EQ(ShopListItem::RowTextOf(item, &save), c.expected);
    }

    item.m_cost = 1;
    item.m_totalStat.clear();
    // The %s and %n have no values to go with them, so handing this text whole to a printf-style
    // call would read arguments that do not exist. The statistic is still 97 and the count-down
    // 100 from the last table row, hence the 3 expected below.
    item.m_requirementText = "Find %s and %n the %d";
    EXPECT_EQ(ShopListItem::RowTextOf(item, &save), "Find %s and %n the %d") << "without a statistic: verbatim";
    item.m_totalStat = "crits_total";
    EXPECT_EQ(ShopListItem::RowTextOf(item, &save), "Find %s and %n the 3") << "only the number is formatted";

    item.m_cost = 0;
    // 600 letters and one two-byte UTF-8 character make 602 bytes. A cost of 0 selects the
    // description, so the length limit must hold there as well.
    item.m_description = std::string(600, 'x') + "\xc3\xa9";
    EXPECT_EQ(ShopListItem::RowTextOf(item, &save).size(), ShopListItem::kMaxRowTextBytes);
}

TEST_F(ShopScreenTest, OpensAtTheFirstNewItemAndKeepsItsPlaceAfterwards)
{
    ShopScreen* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(RunUntil([shop] { return shop->m_list->m_settled; }));
    EXPECT_EQ(shop->m_selectedRow, Row(*shop, "bg_gift")) << "the item the load gave is new";
    EXPECT_LT(ShopScreen::s_savedScroll, 0.0f);

    // The scroll position is static, so it can be read after the screen has gone; shop itself is
    // not touched again after the wait.
    const float kept = ShopScreen::s_savedScroll;
    shop->OnBack();
    ASSERT_TRUE(RunUntil([this] { return Find<ShopScreen>() == nullptr && Find<DojoScreen>() == nullptr; }));
    EXPECT_EQ(titleReturns, 1) << "straight back to the title screen";
    EXPECT_EQ(Find<DojoScreen>(), nullptr) << "the dojo leaves with the shop";
    EXPECT_FLOAT_EQ(ShopScreen::s_savedScroll, kept);
}

TEST_F(ShopScreenTest, LockedRowsShakeAndOwnedOnesEquipBySlicing)
{
    // The row counts down from 50, so 50 - 46 leaves the 4 expected in its text.
    save.SetStat("crits_total", 46);
    ShopScreen* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ShopListItem* ember = Row(*shop, "blade_ember");
    EXPECT_EQ(ember->m_rowText, "Land 4 more criticals");

    shop->OnRowTapped(ember);
    EXPECT_TRUE(Played("equip-locked"));
    EXPECT_FLOAT_EQ(ember->m_shakeTimer, 0.25f);

    ASSERT_TRUE(ScrollTo(*shop, "bg_dusk"));
    ASSERT_TRUE(RunUntil([shop] { return shop->m_equipButton != nullptr; }));
    EXPECT_EQ(shop->m_equipButton->m_texture, ShopScreen::s_lockedTexture) << "a locked item's button says so";

    ASSERT_TRUE(ScrollTo(*shop, "bg_gift"));
    ASSERT_TRUE(RunUntil([shop] { return shop->m_equipButton != nullptr && shop->m_equipButton->m_fruit; }));
    EXPECT_EQ(shop->m_equipButton->m_texture, ShopScreen::s_selectItemTexture);
    Cut(shop->m_equipButton);
    // The cut does not have to equip within the same frame, so later frames are stepped. The
    // comparison is by address: the equipped item must be the very object in the item list.
    ASSERT_TRUE(RunUntil([this] { return Items().GetEquipped(kBackgroundKind) == &Item("bg_gift"); }));
    EXPECT_TRUE(Played("equip-new-wallpaper"));
    EXPECT_EQ(look.events.back(), "background bg_gift") << "the background loads at once";
    EXPECT_TRUE(Item("bg_gift").m_seen);
    EXPECT_TRUE(RunUntil([shop] { return shop->m_stampAngle >= 16380; })) << "the stamp pops in";
}

TEST_F(ShopScreenTest, ScrollingDropsTheEquipFruitAndANewOneFollows)
{
    ShopScreen* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(ScrollTo(*shop, "bg_gift"));
    ASSERT_TRUE(RunUntil([shop] { return shop->m_equipButton != nullptr && shop->m_equipButton->m_fruit; }));
    // Kept for comparing addresses only, since the button may be gone after the drag. The wait
    // below also ends when the button has become null, which is why the rebuilt one gets a wait of
    // its own.
    MenuButton* first = shop->m_equipButton;

    shop->m_list->m_scroll.y += 40.0f;  // a drag moves the list
    shop->m_list->m_velocity.y = 3.0f;
    ASSERT_TRUE(RunUntil([shop, first] { return shop->m_equipButton != first; }));
    EXPECT_EQ(Items().GetEquipped(kBackgroundKind), &Item("bg_plain")) << "a drop equips nothing";
    EXPECT_FALSE(Played("equip-new-wallpaper"));
    EXPECT_TRUE(RunUntil([shop] { return shop->m_equipButton != nullptr; })) << "rebuilt once the list rests";
}

}  // namespace
