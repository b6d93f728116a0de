// The super fruit display in a small world: a fruit worth 0 points is cut
// again and again by a slash while time runs slowly, then it bursts, scores
// its hits and its blast cuts the fruit around it.
#include "game/hud/SuperFruitControl.h"
#include "game/hud/SuperFruitHitControl.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/round/GameState.h"
#include "game/play/slicing/SlicingSlash.h"
#include "game/shared/GameQueries.h"
#include "game/ui/controls/ControlList.h"
#include "tests/game/play/PlayWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SuperFruitTest : public PlayWorld::Test {
protected:
    void SetUp() override
    {
        PlayWorld::Test::SetUp();
        g_globals.controlList = &m_list;
        g_globals.camera = &m_camera;
        m_slash->m_type = kEntitySlash;
        m_slash->m_shape = std::make_unique<ColLine>();
        m_slash->m_shape->m_origin = {12.0f, 34.0f, 0.0f};
        m_slashListeners = SlashEntity::GetSlashListeners().Count();
        m_hitListeners = GetFruitHitListeners().Count();
        SuperFruitControl::Setup();
        WaveManager::GetInstance().m_timeScale = 1.0f;
        WaveManager::GetInstance().m_holdSpawning = false;
    }
    void TearDown() override
    {
        m_list.DestroyAll();
        SuperFruitControl::Shutdown();
        EXPECT_EQ(GetFruitHitListeners().Count(), m_hitListeners);
        EXPECT_EQ(SlashEntity::GetSlashListeners().Count(), m_slashListeners);
        PlayWorld::Test::TearDown();
    }

    Fruit* Place(int type, Vector3 at)
    {
        Fruit* fruit = Make<Fruit>(kEntityFruit);
        fruit->Init(0, type, nullptr);
        fruit->m_position = at;
        fruit->m_velocity = {};
        fruit->m_acceleration = {};
        return fruit;
    }
    // One pass of the blade: the cut, then the slash's combo window closes.
    void Cut(Fruit* fruit)
    {
        Vector3 stroke{30.0f, 0.0f, 0.0f};
        fruit->OnHit(m_slash.get(), 0, 0, &stroke);
        SlashEntity::GetSlashListeners().Invoke(m_slash.get());
    }
    // A frame as the game state runs it: the world at the waves' speed, then
    // the camera and the controls.
    void Frame()
    {
        m_list.m_worldTint = {1.0f, 1.0f, 1.0f};
        EntityManager::GetInstance().Update(kFrame * WaveManager::GetInstance().m_timeScale);
        m_camera.Update(kFrame);
        m_list.Update(kFrame);
    }
    void RunUntil(SuperFruitControl* control, float timer)
    {
        for (int i = 0; i < 1000 && m_list.Contains(control) && control->m_timer < timer; ++i)
            Frame();
    }
    int CountLabels() const
    {
        int n = 0;
        m_list.ForEach([&n](HUDControl* c) { n += dynamic_cast<SuperFruitHitControl*>(c) != nullptr ? 1 : 0; });
        return n;
    }

    ControlList m_list;
    FruitCamera m_camera;
    std::unique_ptr<SlicingSlash> m_slash = std::make_unique<SlicingSlash>();
    std::uint32_t m_slashListeners = 0;
    std::uint32_t m_hitListeners = 0;
};

// Only a fruit worth 0 points starts the display; each later pass of the
// blade counts one hit, leaves a label at the cut and starts the clock.
TEST_F(SuperFruitTest, CountsTheHitsOfASuperFruitOnly)
{
    Fruit* apple = Place(PlayWorld::kApple, {-200.0f, 0.0f, 0.0f});
    Cut(apple);
    EXPECT_EQ(m_list.GetCount(), 0u);

    Fruit* frost = Place(PlayWorld::kFrost, {0.0f, 0.0f, 0.0f});
    Cut(frost);
    SuperFruitControl* control = SuperFruitControl::Find(frost);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(m_list.GetCount(), 1u);
    EXPECT_EQ(control->m_hits, 1);
    EXPECT_FLOAT_EQ(control->m_timer, -2.0f);
    EXPECT_EQ(control->m_hitText->GetText(), "1 HIT");
    EXPECT_TRUE(WaveManager::GetInstance().m_holdSpawning);
    EXPECT_EQ(m_camera.m_transition, CameraTransition::ZoomIn);
    // The slash has ended: the fruit can be cut again, but never splits.
    EXPECT_FLOAT_EQ(frost->m_splitTimer, -1.0f);

    for (int hit = 2; hit <= 5; ++hit) {
        Cut(frost);
        Frame();
        EXPECT_EQ(control->m_hits, hit);
        EXPECT_FALSE(frost->m_sliced);
    }
    EXPECT_EQ(m_list.GetCount(), 1u + 4u);
    EXPECT_EQ(CountLabels(), 4);
    EXPECT_EQ(control->m_hitText->GetText(), "5 HIT");
    ASSERT_NE(control->m_hitLabel, nullptr);
    EXPECT_FLOAT_EQ(control->m_hitLabel->m_position.x, 12.0f);
    EXPECT_FLOAT_EQ(control->m_hitLabel->m_position.y, 34.0f);
    EXPECT_NEAR(control->m_timer, 4.0f * kFrame, 1e-4f);
    // Only the newest label belongs to the control; the older ones vanish.
    int hurried = 0;
    m_list.ForEach([&](HUDControl* c) {
        if (auto* label = dynamic_cast<SuperFruitHitControl*>(c); label != nullptr && label != control->m_hitLabel)
            hurried += label->m_age >= 0.8f && label->m_owner == nullptr ? 1 : 0;
    });
    EXPECT_EQ(hurried, 3);
}

// While the hits are collected time runs at a tenth, the world darkens, the
// HUD slides away and no bomb can be set off; hits after 2.5 s count nothing.
TEST_F(SuperFruitTest, SlowMotionWhileTheHitsAreCollected)
{
    Fruit* frost = Place(PlayWorld::kFrost, {50.0f, -40.0f, 0.0f});
    Bomb* bomb = Make<Bomb>(kEntityBomb);
    bomb->Init(0, 0, nullptr);
    bomb->m_position = {-150.0f, 0.0f, 0.0f};
    Cut(frost);
    SuperFruitControl* control = SuperFruitControl::Find(frost);
    ASSERT_NE(control, nullptr);
    Cut(frost);
    RunUntil(control, 1.25f);
    EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_timeScale, 0.1f);
    EXPECT_LT(m_list.m_hudPresence, 0.01f);
    EXPECT_NEAR(m_list.m_worldTint.x, 0.5f, 0.02f);
    EXPECT_TRUE(bomb->m_exploded);
    EXPECT_TRUE(bomb->m_harmless);
    EXPECT_EQ(bomb->m_shape, nullptr);
    EXPECT_NEAR(m_camera.m_zoom, 0.5f, 0.01f);
    EXPECT_FALSE(frost->m_sliced);

    RunUntil(control, 2.6f);
    const int hits = control->m_hits;
    frost->m_splitTimer = -1.0f;
    Cut(frost);
    EXPECT_EQ(control->m_hits, hits);
    EXPECT_EQ(m_camera.m_transition, CameraTransition::ZoomOut);
}

// At 3 s the hits are scored once, at 3.55 s the fruit bursts with a flash,
// the blast cuts and scores the fruit near it; at 4.7 s all is as before.
TEST_F(SuperFruitTest, BurstsScoresAndBlastsOnce)
{
    Fruit* frost = Place(PlayWorld::kFrost, {0.0f, 0.0f, 0.0f});
    Fruit* near = Place(PlayWorld::kApple, {120.0f, 0.0f, 0.0f});
    Cut(frost);
    SuperFruitControl* control = SuperFruitControl::Find(frost);
    ASSERT_NE(control, nullptr);
    Cut(frost);
    Cut(frost);
    const int start = g_globals.score;

    RunUntil(control, 2.99f);
    EXPECT_EQ(g_globals.score, start);
    EXPECT_FALSE(near->m_sliced);
    RunUntil(control, 3.2f);
    // Three hits, and the apple the first ring has cut.
    EXPECT_EQ(g_globals.score, start + 3 + 1);
    EXPECT_FALSE(frost->m_sliced);
    g_globals.screenFlashTimer = 0.0f;
    RunUntil(control, 3.7f);
    EXPECT_TRUE(frost->m_sliced);
    EXPECT_TRUE(near->m_sliced);
    EXPECT_GT(g_globals.screenFlashTimer, 0.0f);
    EXPECT_FLOAT_EQ(g_gameState.bombFlashCentre.x, 0.0f);
    EXPECT_GT(control->m_outerRadius, 0.0f);
    EXPECT_GT(WaveManager::GetInstance().m_timeScale, 0.1f);
    EXPECT_TRUE(WaveManager::GetInstance().m_holdSpawning);
    RunUntil(control, 4.35f);
    EXPECT_FALSE(WaveManager::GetInstance().m_holdSpawning);

    for (int i = 0; i < 60 && m_list.Contains(control); ++i)
        Frame();
    EXPECT_FALSE(m_list.Contains(control));
    EXPECT_EQ(SuperFruitControl::Find(frost), nullptr);
    EXPECT_EQ(g_globals.score, start + 3 + 1);
    EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_timeScale, 1.0f);
    EXPECT_FLOAT_EQ(m_list.m_hudPresence, 1.0f);
}

// A fruit cut before the burst is stopped with it; when its first half has
// already gone beyond the blast's reach, its other half, still on the
// screen, is pushed from where it lies and the fruit leaves.
TEST_F(SuperFruitTest, TheBlastPushesTheOtherHalfOfACutFruitFromWhereItLies)
{
    const float w = GetVirtualScreenWidth();
    Fruit* frost = Place(PlayWorld::kFrost, {-0.6f * w, 0.0f, 0.0f});
    Fruit* cut = Place(PlayWorld::kApple, {w, 0.0f, 0.0f});
    cut->m_sliced = true;
    cut->m_velocity = {1.0f, 0.0f, 0.0f};
    cut->m_half2Position = {100.0f, 40.0f, 0.0f};
    cut->m_half2Velocity = {};
    Cut(frost);
    SuperFruitControl* control = SuperFruitControl::Find(frost);
    ASSERT_NE(control, nullptr);
    Cut(frost);
    RunUntil(control, 4.0f);
    ASSERT_TRUE(m_list.Contains(control));
    EXPECT_GT(control->m_outerRadius, 0.0f);
    EXPECT_GT(cut->m_half2Velocity.x, 0.0f) << "the other half is pushed away from the blast";

    for (int i = 0; i < 600 && !cut->HasFlags(kEntityDead); ++i)
        Frame();
    EXPECT_TRUE(cut->HasFlags(kEntityDead)) << "the cut fruit never left (other half at " << cut->m_half2Position.x
                                            << ", " << cut->m_half2Position.y << ")";
}

// The burst stops every fruit where it is and the blast pushes away what
// lies within its reach, measured at a fruit's first half. A cut fruit whose
// first half has left past the screen's side while the second is still on it
// would hang there for ever (and the game-over screen waits for the world to
// empty): after the display it falls out of play.
TEST_F(SuperFruitTest, WhatTheBlastDoesNotReachFallsAwayAfterwards)
{
    const float w = GetVirtualScreenWidth();
    const float h = GetVirtualScreenHeight();
    Fruit* frost = Place(PlayWorld::kFrost, {-0.7f * w, -80.0f, 0.0f});
    Fruit* apple = Place(PlayWorld::kApple, {0.0f, -34.0f, 0.0f});
    Cut(frost);
    Cut(frost);
    SuperFruitControl* control = SuperFruitControl::Find(frost);
    ASSERT_NE(control, nullptr);
    apple->m_sliced = true;
    apple->m_splitTimer = 0.0f;
    // Past the stop, with the blast's centre settled: the first half where
    // the world puts a half that left past the right side, the second at rest.
    RunUntil(control, 3.05f);
    apple->m_position = {w, -34.0f, 0.0f};
    apple->m_half2Position = {20.0f, -34.0f, 0.0f};
    apple->m_velocity = {};
    apple->m_half2Velocity = {};
    apple->m_acceleration = {};
    const float reach = 1.2f * std::sqrt(w * w + h * h);
    ASSERT_GT(w - control->m_blastCentre.x, reach) << "the first half lies beyond the widest ring";
    for (int i = 0; i < 600 && m_list.Contains(control); ++i)
        Frame();
    ASSERT_FALSE(m_list.Contains(control));

    const auto listed = [apple] {
        const auto& fruit = EntityManager::GetInstance().GetList(kEntityFruit);
        return std::find(fruit.begin(), fruit.end(), apple) != fruit.end();
    };
    for (int i = 0; i < 600 && listed(); ++i)
        Frame();
    EXPECT_FALSE(listed());
}

// A round that ends under the display takes it down with the game's speed,
// the waves, the HUD and the camera's handler put back.
TEST_F(SuperFruitTest, DestroyedMidwayPutsTheGameBack)
{
    Fruit* frost = Place(PlayWorld::kFrost, {0.0f, 0.0f, 0.0f});
    Cut(frost);
    Cut(frost);
    SuperFruitControl* control = SuperFruitControl::Find(frost);
    ASSERT_NE(control, nullptr);
    RunUntil(control, 1.0f);
    m_list.DestroyAll();
    EXPECT_EQ(SuperFruitControl::Find(frost), nullptr);
    EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_timeScale, 1.0f);
    EXPECT_FALSE(WaveManager::GetInstance().m_holdSpawning);
    EXPECT_FLOAT_EQ(m_list.m_hudPresence, 1.0f);
    EXPECT_TRUE(m_camera.m_onTransitionDone.IsEmpty());
    for (int i = 0; i < 30; ++i)
        m_camera.Update(kFrame);
    EXPECT_FLOAT_EQ(m_camera.m_transitionValue, 0.0f);
    // A new pass of the blade starts a new display.
    frost->m_splitTimer = -1.0f;
    Cut(frost);
    EXPECT_NE(SuperFruitControl::Find(frost), nullptr);
}

// The counter's gradient runs from its first colours at no hits to its
// second ones at 20 hits and more.
TEST(HitCountTextTest, GradientFollowsTheHits)
{
    struct Row {
        int hits;
        std::uint32_t top, middle, bottom;
    };
    const std::vector<Row> rows = {
        {0, 0xFFFFF4C4u, 0xFFD9A62Eu, 0xFFFFDA2Eu},
        {20, 0xFFFFD5C2u, 0xFFF05640u, 0xFFFF7736u},
        {45, 0xFFFFD5C2u, 0xFFF05640u, 0xFFFF7736u},
    };
    for (const Row& row : rows) {
        const HitCountText text(row.hits);
        EXPECT_EQ(text.GetStop(0).argb, row.top) << row.hits;
        EXPECT_EQ(text.GetStop(1).argb, row.middle) << row.hits;
        EXPECT_EQ(text.GetStop(2).argb, row.bottom) << row.hits;
    }
    const HitCountText ten(10);
    EXPECT_EQ(ten.GetText(), "10 HIT");
    EXPECT_EQ(ten.GetStop(1).GetRed(), (0xD9u + 0xF0u) / 2u);
}

}  // namespace
