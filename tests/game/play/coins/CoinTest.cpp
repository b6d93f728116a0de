/*
 * Follows coins from the spray that creates them, through waiting, bursting and homing, to the
 * moment their value is credited to the globals. Coins are moved by the frame time in the globals,
 * so the tests set that and pass zero as the entity time. Every spray uses the same collect
 * handler, which makes the coin totals show whether a coin was paid once.
 */
#include "game/play/coins/Coin.h"

#include "game/play/entities/EntityManager.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CoinTest : public PlayWorld::Test {
protected:
    // Builds a new list at each call. The pointers must not be kept across a manager update, which
    // removes collected coins.
    std::vector<Coin*> Coins() const
    {
        std::vector<Coin*> coins;
        for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityCoin))
            coins.push_back(static_cast<Coin*>(entity));
        return coins;
    }
    void Spawn(int total, int value, float delay, float maxDelay, bool burst)
    {
        SpawnCoins(nullptr, nullptr, total, value, {0, 0, 0}, 0, 0x4000, delay, maxDelay, nullptr,
                   Coin::CollectedHandler(&CollectFruitCoin), burst);
    }
};

TEST_F(CoinTest, ASprayIsSplitIntoCoinsOfTheValueWithTheRestLast)
{
    Spawn(5, 2, 0.02f, 1.0f, true);
    std::vector<int> values;
    for (Coin* coin : Coins())
        values.push_back(coin->m_value);
    // A total of 5 in coins of 2 gives two full coins and one holding the remaining 1, so the sum
    // stays exact.
    EXPECT_EQ(values, (std::vector<int>{2, 2, 1}));
    EntityManager::GetInstance().Shutdown();
    EntityManager::GetInstance().Init();
    Spawn(10, 1, 0.02f, 0.15f, true);
    const auto coins = Coins();
    ASSERT_EQ(coins.size(), 10u);
    // Ten delays of 0.02 would need 0.2 s, more than the 0.15 allowed, so the spacing becomes 0.15
    // / 11. The tenth coin waits nine of these, about 0.123 s, stored as negative time.
    EXPECT_FLOAT_EQ(coins[9]->m_time, -9.0f * 0.15f / 11.0f) << "the delays are squeezed into the total";
    Spawn(0, 1, 0.02f, 0.15f, true);
    Spawn(3, 0, 0.02f, 0.15f, true);
    EXPECT_EQ(Coins().size(), 10u) << "nothing for no total, nor for coins worth nothing";
}

TEST_F(CoinTest, CoinsFlyOnTheFrameTimeAndAreCreditedOnce)
{
    Spawn(3, 1, 0.02f, 0.15f, true);
    g_globals.frameTime = 1.0f / 30.0f;
    const Vector3 start = Coins()[0]->m_position;
    Coins()[0]->Update(0.0f);
    EXPECT_EQ(Coins()[0]->m_state, Coin::kBursting) << "a positive delay ends the wait in the first step";
    Coins()[0]->Update(0.0f);
    EXPECT_FALSE(Coins()[0]->m_position.Equals(start)) << "the entity time (0 here) does not hold coins";
    // The limit of 600 frames, 20 s of frame time, only stops a coin that never arrives from
    // hanging the test.
    for (int frame = 0; frame < 600 && !Coins().empty(); ++frame)
        EntityManager::GetInstance().Update(0.0f);
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(g_globals.coins, 3);
    EXPECT_EQ(g_globals.coinsTotal, 3);
}

TEST_F(CoinTest, CoinsWithoutBurstHomeAtOnceAndTheExitCollectsTheRest)
{
    Spawn(2, 1, 0.0f, 0.15f, false);
    // Steps one coin directly, so the other has not moved when the rest are collected.
    Coins()[0]->Step(1.0f / 60.0f);
    EXPECT_EQ(Coins()[0]->m_state, Coin::kHoming);
    EXPECT_EQ(CueCount("achievement"), 1);
    CollectAllCoins();
    EXPECT_EQ(g_globals.coins, 2);
    EntityManager::GetInstance().Update(0.0f);
    EXPECT_TRUE(Coins().empty()) << "collected coins are dead and pooled";
    // The coins were credited by CollectAllCoins, and removing them must not pay a second time.
    EXPECT_EQ(g_globals.coins, 2);
}

}  // namespace
