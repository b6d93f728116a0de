#include "game/play/modifiers/GameModifier.h"

#include "game/play/blade/BladeStyle.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/modifiers/ComboModifier.h"
#include "game/play/modifiers/FruitSplosion.h"
#include "game/play/modifiers/TimeModifier.h"
#include "game/play/modifiers/TimeSinkModifier.h"
#include "game/play/modifiers/WaveModifier.h"
#include "game/play/slicing/SlashPower.h"
#include "tests/game/play/powerups/PowerRound.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GameModifiersTest : public PowerRound::Test {
protected:
    Fruit* Thrown(Vector3 at)
    {
        Fruit* fruit = Make<Fruit>(kEntityFruit);
        fruit->Init(0, PlayWorld::kApple, nullptr);
        fruit->m_position = at;
        fruit->m_velocity = {0.0f, 0.0f, 0.0f};
        return fruit;
    }
    std::unique_ptr<SlicingSlash> m_slash = std::make_unique<SlicingSlash>();
};

// The speed eases toward its target at one per second, holds it, and eases
// back over the last second; the waves run at that speed.
TEST_F(GameModifiersTest, TimeModifierEasesTheGameSpeed)
{
    ReadPowers(R"(<power name="slow"><time_mod length="6"><dt_speed dt="0.5" transitionTime="1"/></time_mod></power>)");
    Activate("slow");
    struct Row {
        float at;
        float speed;
    };
    float now = 0.0f;
    for (const Row row : {Row{0.25f, 0.75f}, Row{0.5f, 0.5f}, Row{3.0f, 0.5f}, Row{5.5f, 0.75f}, Row{5.9f, 0.95f}}) {
        Run(row.at - now);
        now = row.at;
        SCOPED_TRACE(testing::Message() << "at " << row.at);
        EXPECT_NEAR(Powers().m_gameSpeed, row.speed, 0.02f);
        EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_powerTimeFactor, Powers().m_gameSpeed);
    }
    Run(0.2f);
    EXPECT_FLOAT_EQ(Powers().m_gameSpeed, 1.0f);
}

// A clock bonus is paid once, on the first tick, whatever the length.
TEST_F(GameModifiersTest, ClockBonusIsPaidOnce)
{
    ReadPowers(R"(<power name="more"><time_mod length="10" addClock="5"/></power>)");
    Activate("more");
    Run(1.0f);
    EXPECT_EQ(m_hud.added, std::vector<float>{5.0f});
    EXPECT_TRUE(Powers().GetActivePowers().empty());
    EXPECT_NEAR(m_save.timer, 64.0f, 0.02f);
}

// Blade powers are set every frame while the modifier runs; a blade look is
// pushed only with colours, a texture or particles, and the player's blade
// comes back when the last of two overlapping looks ends.
TEST_F(GameModifiersTest, SlashModifiersSetPowersAndLayBladeLooks)
{
    ReadPowers(R"(
      <power name="magnet"><slash_mod length="1"><slash_power type="PULL_FRUIT"/><slash_power type="BOMB_HIT"/></slash_mod></power>
      <power name="red"><slash_mod length="2"><colour>255,0,0,255</colour><colour>128,0,0,255</colour></slash_mod></power>
      <power name="blue"><slash_mod length="3" texture="blue_blade"/></power>)");
    ResetBladeStyle();
    Activate("magnet");
    Run(0.5f);
    EXPECT_EQ(GetSlashPower(), kPullFruit | kBombHit);
    EXPECT_EQ(GetBladeStyle().keyCount, 1) << "no look without colours";
    EXPECT_EQ(BladeOverrideDepth(), 0);
    Run(0.6f);
    EXPECT_EQ(GetSlashPower(), 0u);

    Activate("red");
    EXPECT_EQ(GetBladeStyle().keyCount, 2);
    EXPECT_EQ(GetBladeStyle().keys[0].argb, 0xFFFF0000u);
    Activate("blue");
    EXPECT_EQ(BladeOverrideDepth(), 2);
    EXPECT_EQ(GetBladeStyle().keyCount, 1);
    EXPECT_EQ(GetBladeStyle().keys[0].argb, 0xFFFFFFFFu);
    // Joining, the red look was stretched to blue's time: run until one ends.
    Run(4.0f);
    EXPECT_EQ(BladeOverrideDepth(), 0);
    EXPECT_EQ(GetBladeStyle().keyCount, 1);
    EXPECT_FALSE(GetBladeStyle().customTexture);
}

// Each start of a single power raises its bonus a step; ARCADE points are
// multiplied by it.
TEST_F(GameModifiersTest, ScoreModifierRaisesTheBonusPerStart)
{
    ReadPowers(
        R"(<power name="double" single="true"><score_mod length="10"><multiplier gainAdd="1" lossMultiply="2"/></score_mod></power>)");
    Activate("double");
    Frame();
    EXPECT_EQ(Powers().m_gainFactor, 2);
    Activate("double");
    Frame();
    EXPECT_EQ(Powers().m_gainFactor, 3);
    EXPECT_EQ(Powers().m_lossMultiplier, 4);
    AddScore(2, 0, false, false);
    EXPECT_EQ(g_globals.score, 6);
    AddScore(-1, 0, false, false);
    EXPECT_EQ(g_globals.score, 2);
}

// Wave factors multiply into the wave manager's, a wave override moves the
// counter and the end of the power moves it on.
TEST_F(GameModifiersTest, WaveModifierSetsFactorsAndJumpsWaves)
{
    ReadPowers(R"(<power name="frenzy"><wave_mod length="2" fruitMultiplyer="3" bombMultiplyer="0"
                   criticalChance="2" powerUpDtMod="0.5" waveOveride="-1"/></power>)");
    WaveManager& waves = WaveManager::GetInstance();
    waves.m_waveCounter = 3;
    Activate("frenzy");
    EXPECT_EQ(waves.m_waveCounter, -1);
    Frame();
    EXPECT_FLOAT_EQ(waves.m_fruitFactor, 3.0f);
    EXPECT_FLOAT_EQ(waves.m_bombFactor, 0.0f);
    EXPECT_FLOAT_EQ(waves.m_criticalFactor, 2.0f);
    EXPECT_FLOAT_EQ(Powers().m_powerDtApplied, 0.5f);
    // Power time runs at half speed: two seconds last four.
    Run(3.5f);
    EXPECT_EQ(Powers().GetActivePowers().size(), 1u);
    Run(1.0f);
    EXPECT_EQ(waves.m_waveCounter, 5);
    EXPECT_FLOAT_EQ(waves.m_fruitFactor, 1.0f);
}

// The end of a wave modifier takes out only the overrides it put in that
// are still listed: a retry has cleared them already, and the mode's own
// overrides stay for the rest of the run.
TEST_F(GameModifiersTest, WaveModifierStopKeepsTheModesOwnOverrides)
{
    WaveManager& waves = WaveManager::GetInstance();
    TiXmlDocument document;
    document.Parse("<waveManagerFile><WaveInfo><Spawn type='apple'/></WaveInfo>"
                   "<OverideProbability types='plum' percentageChance='5'/></waveManagerFile>");
    waves.ReadWaveFile(GameMode::ARCADE, document);
    ReadPowers(R"(<power name="mangoes"><wave_mod length="5">
        <OverideProbability types="mango" percentageChance="50" numWaves="2"/></wave_mod></power>)");
    const auto types = [&waves] {
        std::vector<std::string> names;
        for (const OverideProbability& record : waves.ModeOverrides())
            names.push_back(record.types.front());
        return names;
    };
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "power ends");
        Activate("mangoes");
        ASSERT_EQ(types(), (std::vector<std::string>{"mango", "plum"}));
        EXPECT_EQ(waves.ModeOverrides()[0].typeIds[0], 2);
        Frame();
        if (retry)
            waves.ResetForRetry();
        else
            Run(5.5f);
        EXPECT_TRUE(Powers().GetActivePowers().empty());
        EXPECT_EQ(types(), std::vector<std::string>{"plum"});
    }
}

// Time per fruit goes to the clock at once, or is kept back; once the
// modifier stops it hears nothing more.
TEST_F(GameModifiersTest, TimeSinkPaysOrKeepsTimePerFruit)
{
    ReadPowers(R"(<power name="sink"><time_sink_mod length="3"><time timePerFruit="2"/></time_sink_mod></power>
                  <power name="bank"><time_sink_mod length="3"><time timePerFruit="2" defer="true"/></time_sink_mod></power>)");
    PowerUp* bank = Activate("bank");
    const auto& kept = static_cast<const TimeSinkModifier&>(*bank->m_modifiers[0]);
    GetTimeSinkEvent().Invoke(3, 0);
    EXPECT_FLOAT_EQ(kept.m_deferredTime, 6.0f);
    EXPECT_TRUE(m_hud.added.empty());
    Powers().Clear(false);

    // An immediate sink subscribes to nothing and never gains (nothing in
    // the game raises the event for it).
    Activate("sink");
    GetTimeSinkEvent().Invoke(3, 0);
    EXPECT_TRUE(m_hud.added.empty());
}

// A spawn of delay 1.5 in a modifier of 5 s throws three fruit.
TEST_F(GameModifiersTest, SpawnModifierThrowsOnItsOwnClock)
{
    ReadPowers(R"(<power name="rain"><spawn_mod length="5"><Spawn type="mango" delay="1.5"/></spawn_mod></power>)");
    Activate("rain");
    Run(6.0f);
    ASSERT_EQ(m_world.m_fruit.size(), 3u);
    for (const ThrowLaunch& launch : m_world.m_fruit)
        EXPECT_EQ(launch.id, 2);
}

// Fruit sliced while a combo modifier runs are held until a slash ends with
// three or more; they leave as one combo.
TEST_F(GameModifiersTest, ComboModifierHoldsFruitUntilThree)
{
    ReadPowers(R"(<power name="hold"><combo_mod length="20"/></power>)");
    const std::uint32_t listeners = GetFruitHitListeners().Count();
    Activate("hold");
    Frame();
    EXPECT_EQ(GetSlashPower() & kNoComboPopup, kNoComboPopup);
    struct Row {
        int fruit;
        int popup;
    };
    for (const Row row : {Row{2, 0}, Row{1, 3}, Row{11, 10}}) {
        SCOPED_TRACE(testing::Message() << row.fruit << " fruit");
        m_popups.shown.clear();
        for (int i = 0; i < row.fruit; ++i) {
            Fruit* fruit = Thrown({static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
            GetFruitHitListeners().Invoke(fruit, 1, m_slash.get());
        }
        SlashEntity::GetSlashListeners().Invoke(m_slash.get());
        if (row.popup == 0) {
            EXPECT_TRUE(m_popups.shown.empty());
            continue;
        }
        ASSERT_EQ(m_popups.Count("combo"), 1);
        EXPECT_EQ(m_popups.shown[0].value, row.popup);
        EXPECT_EQ(m_slash->m_comboCount, row.popup);
    }
    Powers().Clear(false);
    EXPECT_EQ(GetSlashPower(), 0u);
    EXPECT_EQ(GetFruitHitListeners().Count(), listeners);
}

// One fruit cut among four neighbours sets off a ring that cuts them; their
// rings chain to the first. Cumulative chains pay 3, 4 and 5 as they grow,
// total ones pay 5 once the last ring has gone, and the first ring waits.
TEST_F(GameModifiersTest, ExplodingFruitChainsTheirRings)
{
    m_waves.criticalFactor = 0.0f;
    for (const char* type : {"cumulative", "total"}) {
        SCOPED_TRACE(type);
        ReadPowers(std::string(R"(<power name="boom"><explody_mod length="30" radius="100" growTime="0.25"
                   waitTime="0" fadeTime="0.2" comboType=")") +
                   type + R"("/></power>)");
        Activate("boom");
        g_globals.score = 0;
        m_popups.shown.clear();
        Fruit* first = Thrown({0.0f, 0.0f, 0.0f});
        for (const Vector3 at : {Vector3{40, 0, 0}, Vector3{-40, 0, 0}, Vector3{0, 40, 0}, Vector3{0, -40, 0}})
            Thrown(at);
        Vector3 cut{0.0f, 50.0f, 0.0f};
        first->OnHit(m_slash.get(), 0, 0, &cut);
        Run(0.2f);
        std::vector<int> values;
        for (const auto& shown : m_popups.shown)
            values.push_back(shown.value);
        const bool cumulative = std::string(type) == "cumulative";
        EXPECT_EQ(values, (cumulative ? std::vector<int>{3, 4, 5} : std::vector<int>{}));
        Run(0.5f);
        values.clear();
        for (const auto& shown : m_popups.shown)
            values.push_back(shown.value);
        EXPECT_EQ(values, (cumulative ? std::vector<int>{3, 4, 5} : std::vector<int>{5}));
        EXPECT_EQ(g_globals.score, 5 + (cumulative ? 12 : 5));
        int rings = 0;
        m_list.ForEach(
            [&rings](const HUDControl* control) { rings += dynamic_cast<const FruitSplosion*>(control) ? 1 : 0; });
        EXPECT_EQ(rings, 0);
        Powers().Clear(false);
    }
}

}  // namespace
