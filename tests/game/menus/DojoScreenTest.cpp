#include "game/menus/dojo/DojoScreen.h"

#include "tests/game/menus/DojoTestSupport.h"

namespace {

using DojoScreenTest = DojoTest;

// A screen the dojo opens that leaves the way the about and options
// screens do: by calling the dojo's Reset.
class StandInSubScreen : public HUDControl {
public:
    explicit StandInSubScreen(DojoScreen* parent) : m_parent(parent) {}
    void Init() override { ++inits; }
    // The dojo is reset first, while this screen still exists; the flag then leaves the removal to
    // the list.
    void Leave()
    {
        m_parent->Reset();
        m_removeRequested = true;
    }
    DojoScreen* m_parent;
    int inits = 0;
};

// Init is not called here, so the single init counted in the test must come from the dojo.
HUDControl* MakeSubScreen(DojoScreen* parent) { return new StandInSubScreen(parent); }

// Copies the pointers as they are at the call, so a result taken before a cut says nothing about
// the buttons after it.
std::vector<MenuButton*> Buttons(const DojoScreen& dojo)
{
    return {dojo.m_backButton, dojo.m_shopButton, dojo.m_aboutButton, dojo.m_optionsButton, dojo.m_achievementsButton};
}

TEST_F(DojoScreenTest, ButtonsComeJustBeforeTheHubRestsAndTheShopCarriesTheBadge)
{
    auto* dojo = new DojoScreen;
    dojo->Init();
    scope.List().Add(dojo);
    // Stops at the first frame with a shop button, which falls between the two thresholds: at 0.95
    // the buttons exist, but the hub slides on until 0.999.
    ASSERT_TRUE(RunUntil([dojo] { return dojo->m_shopButton != nullptr; }));
    EXPECT_EQ(dojo->m_state, DojoScreen::DOJO_SLIDE_IN) << "the buttons come at 0.95, the rest at 0.999";
    for (MenuButton* button : Buttons(*dojo))
        EXPECT_NE(button, nullptr);
    EXPECT_TRUE(dojo->m_backButton->m_backKey);
    EXPECT_GE(dojo->m_shopButton->m_badgeTimer, 0.0f) << "an item is new";

    ASSERT_TRUE(RunUntil([dojo] { return dojo->m_state == DojoScreen::DOJO_SHOWN; }));
    // A timer of 0 or more means the badge shows, a negative one that it does not. With every item
    // seen, one frame has to be enough to turn it off.
    for (ItemInfo* item : Items().GetItems())
        item->m_seen = true;
    scope.Frame();
    EXPECT_LT(dojo->m_shopButton->m_badgeTimer, 0.0f) << "the badge follows the items every update";
}

TEST_F(DojoScreenTest, FruitOpenTheirScreensAndTheAboutAndOptionsScreensComeBack)
{
    GetDojoLinks().makeAboutScreen = Brimsel::Delegate1<HUDControl*, DojoScreen*>(&MakeSubScreen);
    auto* dojo = new DojoScreen;
    dojo->Init();
    scope.List().Add(dojo);
    ASSERT_TRUE(RunUntil([dojo] { return dojo->m_state == DojoScreen::DOJO_SHOWN; }));
    // Taken before the cut, because m_backButton is null by the time the bomb's speed is checked.
    MenuEntity* bomb = dojo->m_backButton->m_ownedEntity;
    Cut(dojo->m_aboutButton);
    ASSERT_TRUE(RunUntil([this] { return Find<StandInSubScreen>() != nullptr; }));
    EXPECT_FALSE(Played("menu-bomb")) << "only the bomb itself plays it";
    EXPECT_GT(bomb->Velocity().x, 0.0f) << "slicing a fruit also drops the back bomb";
    for (MenuButton* button : Buttons(*dojo))
        EXPECT_EQ(button, nullptr);
    EXPECT_EQ(Find<StandInSubScreen>()->inits, 1);

    Find<StandInSubScreen>()->Leave();
    ASSERT_TRUE(RunUntil([dojo] { return dojo->m_state == DojoScreen::DOJO_SHOWN; }));
    for (MenuButton* button : Buttons(*dojo))
        EXPECT_NE(button, nullptr) << "a fresh set of buttons";
}

TEST_F(DojoScreenTest, TheShopOpensAfterTheDayStreaksArePrunedAndTheBombGoesBack)
{
    save.dayOfLastGame[3] = 1;  // ZEN, long ago
    save.SetStat("ZEN_days", 4);
    auto* dojo = new DojoScreen;
    dojo->Init();
    scope.List().Add(dojo);
    ASSERT_TRUE(RunUntil([dojo] { return dojo->m_state == DojoScreen::DOJO_SHOWN; }));
    Cut(dojo->m_shopButton);
    ASSERT_TRUE(RunUntil([this] { return Find<ShopScreen>() != nullptr; }));
    EXPECT_EQ(save.GetStatByName("ZEN_days"), 0) << "a lapsed streak is gone before the shop shows it";
    EXPECT_EQ(Find<ShopScreen>()->m_owner, dojo);

    // Clears away the first dojo along with the shop, so that the final search for a DojoScreen
    // can only be about the second one.
    scope.List().ForEach([](HUDControl* control) { control->m_removeRequested = true; });
    scope.Frame();
    auto* again = new DojoScreen;
    again->Init();
    scope.List().Add(again);
    ASSERT_TRUE(RunUntil([again] { return again->m_state == DojoScreen::DOJO_SHOWN; }));
    // Cuts the bomb's own entity, the one case in which the bomb cue must play; cutting the about
    // fruit above dropped the bomb silently.
    static_cast<StandInEntity*>(again->m_backButton->m_fruit)->Cut();
    EXPECT_TRUE(Played("menu-bomb"));
    ASSERT_TRUE(RunUntil([this] { return Find<DojoScreen>() == nullptr; }));
    EXPECT_EQ(titleReturns, 1);
}

}  // namespace
