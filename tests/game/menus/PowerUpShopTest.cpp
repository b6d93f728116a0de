#include "game/menus/dojo/PowerUpShop.h"

#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/PowerUpCatalogue.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

constexpr int kBanana = 5;
constexpr int kLockedBanana = 6;

// A null name is treated as empty, since a std::string must not be built from null. Names other
// than the two known ones give -1.
int FruitByName(const char* name)
{
    const std::string fruit = name != nullptr ? name : "";
    return fruit == "banana" ? kBanana : fruit == "banana_locked" ? kLockedBanana : -1;
}

// The power-up manager as the picker sees it: buying takes the coins and
// makes an owned record of the power-up.
class StandInCatalogue final : public PowerUpCatalogue {
public:
    StandInCatalogue() { SetInstance(this); }
    ~StandInCatalogue() override { SetInstance(nullptr); }

    PowerUpOffer& Define(std::uint32_t hash, int cost)
    {
        PowerUpOffer& offer = definitions.emplace_back();
        offer.nameHash = hash;
        offer.purchasable = true;
        offer.cost = cost;
        offer.games = 3;
        return offer;
    }
    int GetDefinitionCount() const override { return static_cast<int>(definitions.size()); }
    PowerUpOffer* GetDefinition(int index) override { return &definitions[static_cast<std::size_t>(index)]; }
    PowerUpOffer* FindOwned(std::uint32_t hash) override
    {
        for (PowerUpOffer& offer : owned) {
            if (offer.nameHash == hash)
                return &offer;
        }
        return nullptr;
    }
    // Counts every call, even one that buys nothing. Coins are taken only for a defined,
    // purchasable power-up that is not owned yet. The balance is not checked here, so refusing is
    // up to the picker: 120 coins at a cost of 150 would end at -30.
    void Activate(std::uint32_t hash) override
    {
        ++activations;
        for (PowerUpOffer& offer : definitions) {
            if (offer.nameHash == hash && offer.purchasable && !FindOwned(hash)) {
                g_globals.coins -= offer.cost;
                PowerUpOffer& bought = owned.emplace_back();
                bought.nameHash = hash;
                bought.owned = true;
                bought.purchasable = true;
                bought.cost = offer.cost;
                bought.games = offer.games;
                bought.gamesLeft = offer.games;
            }
        }
    }

    // Deques, because pointers to offers are handed out and appending to a deque leaves existing
    // elements where they are.
    std::deque<PowerUpOffer> definitions;
    std::deque<PowerUpOffer> owned;
    int activations = 0;
};

class PowerUpShopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The links are shared by the whole program, so they are emptied before and after each
        // test; only the fruit lookup is filled in.
        GetDojoLinks() = DojoLinks{};
        GetDojoLinks().findFruitIndex = Brimsel::Delegate1<int, const char*>(&FruitByName);
        for (std::uint32_t hash : {11u, 12u, 13u, 14u, 15u})
            catalogue.Define(hash, 150);
    }
    void TearDown() override { GetDojoLinks() = DojoLinks{}; }

    PowerUpShop& Open()
    {
        shop = std::make_unique<PowerUpShop>();
        shop->Init();
        scope.List().Add(shop.get());
        scope.Frame();
        return *shop;
    }
    // The downcast relies on the fruit having come from StandInWorld. The five frames let the cut
    // pass through the button to the picker.
    void Buy()
    {
        ASSERT_NE(shop->m_buyButton, nullptr);
        ASSERT_NE(shop->m_buyButton->m_fruit, nullptr);
        static_cast<StandInEntity*>(shop->m_buyButton->m_fruit)->Cut();
        for (int i = 0; i < 5; ++i)
            scope.Frame();
    }
    // Remove comes before reset, or the list would keep a pointer to a deleted control.
    void Close()
    {
        scope.List().Remove(shop.get());
        shop.reset();
    }

    ScopedValue<std::int32_t> coins{g_globals.coins, 0};
    ScopedValue<bool> pressed{g_globals.pointerPressed, false};
    ListScope scope;
    StandInWorld world;
    StandInCatalogue catalogue;
    std::unique_ptr<PowerUpShop> shop;
};

TEST_F(PowerUpShopTest, TooFewCoinsShowTheLockedFruitAndBuyNothing)
{
    g_globals.coins = 120;
    PowerUpShop& picker = Open();
    EXPECT_EQ(picker.m_headerText, "YOU HAVE 120 COINS TO USE!");
    // As these tests show it, 0 means the power-up can be bought, 1 that it cannot, and 2 that it
    // is owned and ready.
    EXPECT_EQ(picker.m_buyState, 1);
    ASSERT_NE(picker.m_buyButton, nullptr);
    EXPECT_EQ(picker.m_buyButton->m_fruitType, kLockedBanana);
    Buy();
    EXPECT_EQ(catalogue.activations, 0);
    EXPECT_EQ(g_globals.coins, 120);
    Close();
}

TEST_F(PowerUpShopTest, EnoughCoinsBuyAndTheSlotIsReady)
{
    // Exactly the price, so the boundary counts as enough and 150 - 150 leaves 0.
    g_globals.coins = 150;
    PowerUpShop& picker = Open();
    EXPECT_EQ(picker.m_buyState, 0);
    EXPECT_EQ(picker.m_buyButton->m_fruitType, kBanana);
    Buy();
    EXPECT_EQ(catalogue.activations, 1);
    EXPECT_EQ(picker.m_buyState, 2);
    EXPECT_TRUE(picker.m_powerUps[0]->owned) << "the slot now shows the owned record";
    EXPECT_EQ(picker.m_ownedCount, 1);
    EXPECT_EQ(picker.m_headerText, "YOU HAVE 0 COINS TO USE!");
    Close();
}

TEST_F(PowerUpShopTest, ThreeOwnedPowerUpsLockEveryOtherSlot)
{
    // Three purchases at 150 leave 9550 coins, so the last two slots can only be locked by the
    // number already owned.
    g_globals.coins = 10000;
    for (std::uint32_t hash : {11u, 12u, 13u})
        catalogue.Activate(hash);
    PowerUpShop& picker = Open();
    EXPECT_EQ(picker.m_ownedCount, 3);
    for (int slot = 0; slot < 5; ++slot) {
        // Selecting directly skips the touch and the falling fruit, so just the rule is tested:
        // slots 0 to 2 hold the owned 11, 12 and 13.
        picker.m_selected = slot;
        EXPECT_EQ(picker.UpdateBuyState(), slot < 3 ? 2 : 1) << slot;
    }
    Close();
}

TEST_F(PowerUpShopTest, TouchingAnotherSlotDropsTheHangingFruit)
{
    g_globals.coins = 150;
    PowerUpShop& picker = Open();
    ASSERT_NE(picker.m_buyButton, nullptr);
    MenuButton* first = picker.m_buyButton;
    auto* fruit = static_cast<StandInEntity*>(first->m_fruit);
    g_globals.pointerPressed = true;
    // Slot places are relative to the picker, so its own position is added to get the pointer's.
    g_globals.pointerX = picker.m_position.x + picker.m_slots[2].x;
    g_globals.pointerY = picker.m_position.y + picker.m_slots[2].y;
    scope.Frame();
    g_globals.pointerPressed = false;
    EXPECT_EQ(picker.m_selected, 2);
    EXPECT_TRUE(fruit->m_split) << "the fruit falls away";
    EXPECT_TRUE(picker.m_buyDropped);
    // First waits for the old button to go, then for a new one to be hung; the limits keep a stuck
    // picker from looping forever.
    for (int i = 0; i < 60 && picker.m_buyButton == first; ++i)
        scope.Frame();
    for (int i = 0; i < 5 && picker.m_buyButton == nullptr; ++i)
        scope.Frame();
    EXPECT_EQ(catalogue.activations, 0) << "a drop buys nothing";
    ASSERT_NE(picker.m_buyButton, nullptr);
    EXPECT_NE(picker.m_buyButton, first);
    Close();
}

TEST_F(PowerUpShopTest, OneOrNoPowerUpsStillLayOut)
{
    // A single slot is the edge case for spacing: dividing by the count less one would be a
    // division by zero, which the finite x rules out.
    catalogue.definitions.resize(1);
    PowerUpShop& one = Open();
    ASSERT_EQ(one.m_slots.size(), 1u);
    EXPECT_TRUE(std::isfinite(one.m_slots[0].x));
    Close();
    catalogue.definitions.clear();
    PowerUpShop& none = Open();
    EXPECT_EQ(none.m_buyState, 1) << "nothing to buy";
    EXPECT_EQ(none.Selected(), nullptr);
    Close();
}

}  // namespace
