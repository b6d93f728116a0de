/*
 * Drives a slash through strokes set by hand and checks what it does to fruit and bombs: hits,
 * combos, blade powers, the block after a bomb and juice splats. A test places targets with
 * FruitAt, draws one piece of blade with Stroke and reads the results from the targets, the
 * globals and the recorders of the play world. A combo pays only when its window closes, so tests
 * that check its score call CloseCombo first. Most strokes run with a critical factor of 0 where
 * exact scores matter.
 */
#include "game/play/slicing/SlicingSlash.h"

#include "game/play/blade/SlashShared.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/slicing/ComboPraise.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SlicingSlashTest : public PlayWorld::Test {
protected:
    // The base fixture builds the world that Make needs, so it must be set up before the slash is
    // created.
    void SetUp() override
    {
        PlayWorld::Test::SetUp();
        m_slash = Make<SlicingSlash>(kEntitySlash);
        m_slash->Init(0, 0, nullptr);
        m_slash->PostUpdate(0.0f);
    }
    // The fruit gets its place and loses its speed after Init, so it rests where the stroke
    // expects it.
    Fruit* FruitAt(float x, float y, int type = PlayWorld::kApple)
    {
        Fruit* fruit = Make<Fruit>(kEntityFruit);
        fruit->Init(0, type, nullptr);
        fruit->m_position = {x, y, 0.0f};
        fruit->m_velocity = {};
        fruit->SetType(type, 1.0f);
        return fruit;
    }
    // A stroke whose newest piece runs from a to b, then one slash update.
    void Stroke(Vector3 a, Vector3 b)
    {
        m_slash->ResetTrail();
        // The stroke starts one piece length behind a, on the same line. For a = -15 and b = 15
        // the blade goes through -45, -15 and 15, so the last piece is exactly a to b.
        m_slash->m_position = {a.x - (b.x - a.x), a.y - (b.y - a.y), 0.0f};
        m_slash->StartStroke();
        m_slash->m_position = a;
        m_slash->AddTrailPoint();
        m_slash->m_position = b;
        m_slash->AddTrailPoint();
        m_slash->Update(1.0f / 60.0f);
    }
    // Updates the slash with its trail at rest until its combo window closes.
    void CloseCombo()
    {
        // Twelve updates are 0.2 s without a new hit.
        for (int i = 0; i < 12; ++i)
            m_slash->Update(1.0f / 60.0f);
    }

    SlicingSlash* m_slash = nullptr;
};

TEST_F(SlicingSlashTest, TheNewestPieceOfTheStrokeCutsWhatItCrossesOnly)
{
    m_waves.criticalFactor = 0.0f;
    Fruit* crossed = FruitAt(0, 0);
    Fruit* farOnTheLine = FruitAt(300, 0);
    Fruit* beside = FruitAt(0, 100);
    Stroke({-15, 0, 0}, {15, 0, 0});
    // A split timer of -1 marks a fruit that has not been hit.
    EXPECT_FALSE(crossed->m_splitTimer == -1.0f) << "hit";
    EXPECT_EQ(farOnTheLine->m_splitTimer, -1.0f) << "on the line but beyond the piece";
    EXPECT_EQ(beside->m_splitTimer, -1.0f);
    // The score starts at 10 in this world, and the one apple adds a point.
    EXPECT_EQ(g_globals.score, 11);

    Fruit* around = FruitAt(100, 0);
    // This piece is only 5 long and both its ends lie near the fruit's centre, so it crosses no
    // edge. Its middle, (98, 1.5), is what makes it a hit.
    Stroke({96, 0, 0}, {100, 3, 0});
    EXPECT_GT(around->m_splitTimer, -1.0f) << "a blade whose middle lies inside the fruit cuts it";
    EXPECT_EQ(m_slash->m_lastHitKind, PlayWorld::kApple);
}

TEST_F(SlicingSlashTest, BladePowersPushOrPullWhatTheBladeMisses)
{
    struct Row {
        std::uint32_t power;
        float vx;
    };
    // With both powers set the result is that of the pull alone.
    const Row rows[] = {
        {kPushFruit, 50.0f / 60.0f}, {kPullFruit, -50.0f / 60.0f}, {kPushFruit | kPullFruit, -50.0f / 60.0f}};
    for (const Row& row : rows) {
        GetSlashPower() = row.power;
        Fruit* fruit = FruitAt(215, 0);
        Stroke({5, 0, 0}, {15, 0, 0});
        EXPECT_NEAR(fruit->m_velocity.x, row.vx, 1e-3f) << row.power;
        // The fruit is marked dead and the manager updated with no time passing, so that the next
        // row meets only its own fruit.
        fruit->m_flags |= kEntityDead;
        EntityManager::GetInstance().Update(0.0f);
    }
    GetSlashPower() = kPushFruit;
    Fruit* fast = FruitAt(215, 0);
    // A push of 50 / 60 would bring 7.9 to about 8.73, so the limit has to act.
    fast->m_velocity = {7.9f, 0.0f, 0.0f};
    Stroke({5, 0, 0}, {15, 0, 0});
    EXPECT_NEAR(fast->m_velocity.Length(), 8.0f, 1e-4f) << "pushed fruit fly no faster than 8";
}

TEST_F(SlicingSlashTest, CombosOfTwoTouchTheCounterAndThreeOrMoreScore)
{
    g_globals.criticalCounter = 20;
    m_waves.criticalFactor = 0.0f;
    FruitAt(0, 0);
    FruitAt(0, 30);
    Stroke({0, -15, 0}, {0, 45, 0});
    CloseCombo();
    // The counter drops by one for each fruit even though a critical factor of 0 rules out a
    // critical hit.
    EXPECT_EQ(g_globals.criticalCounter, 20 - 2 - 2) << "each fruit's roll takes one, the combo two";
    EXPECT_EQ(g_globals.score, 12) << "only the fruit's own points";
    EXPECT_EQ(m_popups.Count("combo"), 0);
    EXPECT_TRUE(m_progress.combos == std::vector<int>{2});

    FruitAt(100, 0);
    FruitAt(100, 30);
    FruitAt(100, 60, PlayWorld::kStrawberry);
    Stroke({100, -15, 0}, {100, 75, 0});
    // Checked before CloseCombo: the popup comes while the combo is still open, the points only
    // once it has closed.
    EXPECT_EQ(m_popups.Count("combo"), 1) << "the popup shows from the third fruit on";
    CloseCombo();
    // Three points for the fruit and three for the combo's length.
    EXPECT_EQ(g_globals.score, 12 + 3 + 3);
    EXPECT_EQ(Stat("CLASSIC_combos"), 1);
    EXPECT_EQ(Stat("strawberry_combo_total"), 1);
    EXPECT_EQ(m_save.bestCombo.count, 3);
    EXPECT_GT(EntityManager::GetInstance().CountOfType(kEntityCoin), 0u) << "a strawberry's combo pays coins";
}

TEST_F(SlicingSlashTest, AComboLongerThanElevenFruitKeepsItsFirstElevenKinds)
{
    m_waves.criticalFactor = 0.0f;
    // Apples and kiwis alternate from y = 0 to 120, all within the stroke from -15 to 135. The
    // alternation also survives in the first eleven, which is what the pattern award below needs.
    for (int i = 0; i < 13; ++i)
        FruitAt(0, 10.0f * static_cast<float>(i), i % 2 == 0 ? PlayWorld::kApple : PlayWorld::kKiwi);
    Stroke({0, -15, 0}, {0, 135, 0});
    CloseCombo();
    EXPECT_EQ(g_globals.score, 10 + 13 + 13) << "all thirteen count";
    EXPECT_EQ(m_save.bestCombo.count, 11) << "the record keeps what it can hold";
    EXPECT_EQ(BestComboAward(), kComboPattern);
}

TEST_F(SlicingSlashTest, CasinoShowsNoComboPopupArcadeFeedsTheBlitz)
{
    m_waves.criticalFactor = 0.0f;
    g_globals.gameMode = GameMode::CASINO;
    FruitAt(0, 0);
    FruitAt(0, 30, PlayWorld::kKiwi);
    FruitAt(0, 60, PlayWorld::kCoconut);
    Stroke({0, -15, 0}, {0, 75, 0});
    CloseCombo();
    EXPECT_EQ(m_popups.Count("combo"), 0);
    // Casino hides the popup but still pays: 10 + 3 fruit + 3 for the combo.
    EXPECT_EQ(g_globals.score, 13 + 3);

    g_globals.gameMode = GameMode::ARCADE;
    FruitAt(100, 0);
    FruitAt(100, 30, PlayWorld::kKiwi);
    FruitAt(100, 60, PlayWorld::kCoconut);
    Stroke({100, -15, 0}, {100, 75, 0});
    CloseCombo();
    // Exactly one entry after both combos, so the casino combo before it fed nothing to the blitz.
    EXPECT_EQ(m_waves.blitz, std::vector<float>{1.0f});
    EXPECT_EQ(m_progress.comboBonuses, std::vector<int>{3});
}

TEST_F(SlicingSlashTest, ABombHitBlocksEverySlashForFiveFrames)
{
    Bomb* bomb = Make<Bomb>(kEntityBomb);
    bomb->Init(0, 0, nullptr);
    bomb->m_position = {0, 0, 0};
    // The shape's origin is set along with the position, so that the stroke meets the bomb at the
    // centre.
    bomb->m_shape->m_origin = {0, 0, 0};
    Fruit* fruit = FruitAt(100, 0);
    Stroke({0, -15, 0}, {0, 15, 0});
    EXPECT_TRUE(bomb->m_exploded);
    EXPECT_EQ(m_slash->m_bombMark, 1);
    // The block is counted down by UpdateSlashShared, not by the slash's own update inside Stroke.
    // These strokes run at x = 100, clear of the bomb, so only the block can keep the fruit whole.
    for (int frame = 0; frame < 4; ++frame) {
        UpdateSlashShared(1.0f / 60.0f);
        Stroke({100, -15, 0}, {100, 15, 0});
        EXPECT_EQ(fruit->m_splitTimer, -1.0f) << frame;
    }
    UpdateSlashShared(1.0f / 60.0f);
    Stroke({100, -15, 0}, {100, 15, 0});
    EXPECT_GT(fruit->m_splitTimer, -1.0f) << "the fifth frame lifts the block";
    EXPECT_EQ(m_round.bombHits.size(), 1u);
}

TEST_F(SlicingSlashTest, EachFruitThrowsJuiceSplatsAfterTheCut)
{
    FruitAt(0, 0);
    Stroke({-15, 0, 0}, {15, 0, 0});
    // The budget counts down as splats are thrown: 0 means one is still to come, -1 that none is
    // left.
    EXPECT_EQ(m_slash->m_splatBudget, 0) << "one splat at the hit, the second after its gap";
    for (int i = 0; i < 10; ++i)
        m_slash->Update(1.0f / 60.0f);
    EXPECT_EQ(m_slash->m_splatBudget, -1);
}

}  // namespace
