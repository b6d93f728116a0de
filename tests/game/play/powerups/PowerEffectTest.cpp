#include "game/play/powerups/PowerEffect.h"

#include "game/play/particles/ParticleManager.h"
#include "game/shared/GameQueries.h"
#include "tests/game/play/powerups/PowerRound.h"

#include <gtest/gtest.h>

namespace {

class PowerEffectTest : public PowerRound::Test {
protected:
    // The one picture control the effect of the running power shows.
    HUDControl3d* Picture() const
    {
        HUDControl3d* picture = nullptr;
        m_list.ForEach([&picture](HUDControl* control) { picture = dynamic_cast<HUDControl3d*>(control); });
        return picture;
    }
};

// A picture that scales and fades in over half a second stays while the
// power runs and leaves the same way over its last half second, moving out
// by its move times (1 - transition) squared; it goes with the power.
TEST_F(PowerEffectTest, PicturesComeAndGoWithThePowersTime)
{
    ReadPowers(R"(<power name="glow"><effect>
        <image texture="glow" scale="100,50,0" pos="10,20,0" anchor="0,0.5,0" transitionTime="0.5"
               transition="scale,fade" transitionMoveOut="0,40,0" drawOrder="before_bomb" colour="255,255,255,200"/>
      </effect><wave_mod length="10"/></power>)");
    Activate("glow");
    HUDControl3d* picture = Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_layerMask, 256);
    EXPECT_EQ(picture->m_colour.GetAlpha(), 0u);
    EXPECT_FLOAT_EQ(picture->m_size.x, 0.0f);
    struct Row {
        float at;
        float transition;
    };
    const float top = 20.0f + 0.5f * GetVirtualScreenHeight();
    float now = 0.0f;
    for (const Row row : {Row{0.25f, 0.5f}, Row{0.5f, 1.0f}, Row{5.0f, 1.0f}, Row{9.75f, 0.5f}}) {
        Run(row.at - now);
        now = row.at;
        SCOPED_TRACE(testing::Message() << "at " << row.at);
        const float away = (1.0f - row.transition) * (1.0f - row.transition);
        EXPECT_NEAR(picture->m_size.x, 100.0f * (1.0f - away), 2.0f);
        EXPECT_NEAR(static_cast<float>(picture->m_colour.GetAlpha()), 200.0f * row.transition, 4.0f);
        EXPECT_NEAR(picture->m_position.y, top + (row.at > 5.0f ? 40.0f * away : 0.0f), 1.0f);
    }
    Run(1.0f);
    EXPECT_EQ(m_list.GetCount(), 0u);
}

// Tints multiply the world and HUD tints while they run; one without
// colours turns both black.
TEST_F(PowerEffectTest, TintsMultiplyTheListsTints)
{
    ReadPowers(R"(<power name="red"><effect><tint tint="1,0.5,0.5"/></effect><wave_mod length="2"/></power>
                  <power name="dark"><effect><tint/></effect><wave_mod length="2"/></power>
                  <power name="split"><effect><tint backTint="0.5" hudTint="1,1,0.25"/></effect><wave_mod length="2"/></power>)");
    struct Row {
        const char* power;
        Vector3 world;
        Vector3 hud;
    };
    const Row rows[] = {{"red", {1, 0.5f, 0.5f}, {1, 0.5f, 0.5f}},
                        {"dark", {0, 0, 0}, {0, 0, 0}},
                        {"split", {0.5f, 0.5f, 0.5f}, {1, 1, 0.25f}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.power);
        Activate(row.power);
        Run(1.0f);
        EXPECT_FLOAT_EQ(m_list.m_worldTint.y, row.world.y);
        EXPECT_FLOAT_EQ(m_list.m_worldTint.z, row.world.z);
        EXPECT_FLOAT_EQ(m_list.m_hudTint.x, row.hud.x);
        EXPECT_FLOAT_EQ(m_list.m_hudTint.z, row.hud.z);
        Powers().Clear(false);
        Frame();
        EXPECT_FLOAT_EQ(m_list.m_worldTint.y, 1.0f);
    }
}

// A cue with only a name plays once at the start and is left alone; one
// that ends at 0 plays with the power and stops with its effect.
TEST_F(PowerEffectTest, CuesPlayInTheirWindows)
{
    ReadPowers(R"(<power name="tune"><effect><sound name="Power-start"/><sound name="Power-loop" timeEnd="0"/>
                  <sound name="Power-late" timeStart="0.5"/></effect><wave_mod length="4"/></power>)");
    Activate("tune");
    Frame();
    EXPECT_EQ(CueCount("Power-start"), 1);
    EXPECT_EQ(CueCount("Power-loop"), 1);
    EXPECT_EQ(CueCount("Power-late"), 0);
    Run(2.1f);
    EXPECT_EQ(CueCount("Power-late"), 1);
    Run(2.0f);
    EXPECT_EQ(CueCount("Power-start"), 1) << "a one-off cue is never stopped";
    EXPECT_EQ(CueCount("Power-loop"), 0);
}

// A standalone effect runs on its own length in unscaled time and ends.
TEST_F(PowerEffectTest, StandaloneEffectsRunTheirLength)
{
    ReadPowers(R"(<effect name="blitz_1" length="1"><image texture="blitz" transitionTime="0.25"/></effect>)");
    WaveManager::GetInstance().m_timeScale = 2.0f;
    ASSERT_TRUE(Powers().StartEffect(HashNameLower("blitz_1")));
    EXPECT_EQ(m_list.GetCount(), 1u);
    Run(0.5f);
    EXPECT_EQ(Powers().GetRunningEffects().size(), 1u);
    Run(0.6f);
    EXPECT_TRUE(Powers().GetRunningEffects().empty());
    Frame();
    EXPECT_EQ(m_list.GetCount(), 0u);
}

// The list may destroy an effect's pictures before the effect ends; the
// effect then forgets them.
TEST_F(PowerEffectTest, PicturesDestroyedByTheListAreForgotten)
{
    ReadPowers(
        R"(<power name="glow"><effect><image texture="glow" scale="10,10,0"/></effect><wave_mod length="3"/></power>)");
    Activate("glow");
    Frame();
    m_list.DestroyAll();
    Run(3.5f);
    EXPECT_TRUE(Powers().GetActivePowers().empty());
}

// An emitter that emits for good is kept, stops emitting in the power's
// last 0.8 s and is released with the effect; one that ends by itself is
// left to run out.
TEST_F(PowerEffectTest, EmittersRunForGoodOnlyWhileThePowerLasts)
{
    TiXmlDocument document;
    document.Parse(R"(<particle_file><body>
        <particleTemplate name="flake"><life>1</life><texture name="star"/></particleTemplate>
        <emitter name="mist"><life>0</life><particleSet name="flake"><time start="0" stop="0"/>
          <particleNumber init="0" perSec="10"/></particleSet></emitter>
        <emitter name="puff"><life>0.5</life><particleSet name="flake"><time start="0" stop="0.2"/>
          <particleNumber init="5" perSec="10"/></particleSet></emitter>
      </body></particle_file>)");
    ParticleManager& particles = ParticleManager::GetInstance();
    ParticleDefinitions definitions;
    definitions.Read(document);
    particles.SetDefinitions(std::move(definitions));
    ReadPowers(R"(<power name="cold"><effect><emmiter particle="mist" pos="5,0,0" anchor="0,0.5,0"/>
        <emmiter particle="puff"/><emmiter particle="unknown"/></effect><wave_mod length="2"/></power>)");
    PowerUp* power = Activate("cold");
    const PowerEffect& effect = *power->m_effect;
    ASSERT_EQ(effect.m_emitters.size(), 3u);
    ParticleEmitter* mist = effect.m_emitters[0].emitter;
    ASSERT_NE(mist, nullptr);
    EXPECT_EQ(effect.m_emitters[1].emitter, nullptr);
    EXPECT_EQ(effect.m_emitters[2].emitter, nullptr);
    EXPECT_FLOAT_EQ(mist->position.y, 0.5f * GetVirtualScreenHeight());
    EXPECT_EQ(particles.CountLiveEmitters(), 2);
    Run(1.0f);
    EXPECT_GT(mist->rate, 0.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(mist->rate, 0.0f);
    Run(1.0f);
    EXPECT_TRUE(Powers().GetActivePowers().empty());
    EXPECT_EQ(particles.CountLiveEmitters(), 1) << "the mist is released; the puff runs out by itself";
    particles.Shutdown();
}

}  // namespace
