// The power-ups the data pack ships, read back through the game's own
// loaders from the built pack.
#include "engine/core/NameHash.h"
#include "engine/core/WeightedTable.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/fruit/FruitInfo.h"
#include "game/play/modifiers/TimeModifier.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/shared/LocalisedTexture.h"
#include "tests/support/MountedPack.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every picture, emitter and power the shipped powers and effects name is
// in the pack, the fruit's powers are defined, and "freeze" and "overtime"
// do what the game's rules expect of those names.
TEST(ShippedPowers, EveryPowerAndEffectFindsWhatItNames)
{
    // Declared before the pack, so it is destroyed after it and stays in force for every load in
    // the test.
    ScopedXmlScrambling scrambled{true};
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    // The emitter templates are loaded here because checkEffect below asks the particle manager
    // for each emitter's hash.
    ParticleManager& particles = ParticleManager::GetInstance();
    particles.LoadDefinitions();
    PowerUpManager& powers = PowerUpManager::GetInstance();
    powers.LoadDefinitions();
    powers.PreloadTextures();

    // Shared by the powers' own effects and the stand-alone ones further down. Its checks are
    // EXPECTs, so one missing picture does not hide the next, and the trace puts the effect's name
    // on each failure.
    const auto checkEffect = [&particles](const PowerEffect& effect) {
        SCOPED_TRACE(effect.m_name);
        for (const PowerEffectImage& image : effect.m_images)
            EXPECT_NE(image.texture.GetTexture(), nullptr) << image.texture.GetName();
        for (const PowerEffectEmitter& emitter : effect.m_emitters)
            EXPECT_TRUE(particles.HasEmitterTemplate(emitter.particleHash));
        for (const PowerEffectSound& sound : effect.m_sounds)
            EXPECT_FALSE(sound.name.empty());
    };
    // Keeps the loop from passing on an empty table; "freeze" and "overtime" alone make two.
    ASSERT_GE(powers.m_definitions.size(), 2u);
    for (const auto& [hash, power] : powers.m_definitions) {
        SCOPED_TRACE(power->m_name);
        EXPECT_TRUE(power->m_barTexture);
        EXPECT_TRUE(power->m_popupTexture);
        EXPECT_FALSE(power->m_modifiers.empty());
        EXPECT_GT(power->m_totalTime, 0.0f);
        // Fatal, since the next lines dereference the effect.
        ASSERT_TRUE(power->m_effect);
        EXPECT_EQ(power->m_effect->m_owner, power.get());
        checkEffect(*power->m_effect);
    }
    // These six effects are looked up in the manager's own effect table, which the loop over the
    // powers does not visit.
    for (int level = 1; level <= 6; ++level) {
        const std::string name = "blitz_" + std::to_string(level);
        const auto found = powers.m_effects.find(HashNameLower(name.c_str()));
        ASSERT_NE(found, powers.m_effects.end()) << name;
        EXPECT_GT(found->second.m_length, 0.0f) << name;
        checkEffect(found->second);
    }

    const PowerUp* freeze = powers.FindDefinition(HashNameLower("freeze"));
    ASSERT_NE(freeze, nullptr);
    EXPECT_TRUE(freeze->m_single);
    // The static_cast on the next line checks nothing itself, so the type has to be settled first,
    // fatally.
    ASSERT_EQ(freeze->m_modifiers[0]->GetType(), ModifierType::Time);
    EXPECT_TRUE(static_cast<const TimeModifier&>(*freeze->m_modifiers[0]).m_stopClock);
    const PowerUp* overtime = powers.FindDefinition(HashNameLower("overtime"));
    ASSERT_NE(overtime, nullptr);
    EXPECT_TRUE(overtime->m_single) << "its bonus counts while it is an active single power";

    ASSERT_TRUE(LoadFruitDefinitions());
    // Counts the fruit that carry a power table. Without the check after the loop, data in which
    // no fruit had one would pass with nothing looked up.
    int powerFruit = 0;
    for (int i = 0; i < GetFruitCount(); ++i) {
        const FruitInfo& info = *GetFruitInfo(i);
        if (!info.powers)
            continue;
        ++powerFruit;
        // A table entry's value is used directly as the name hash the definitions are keyed by, so
        // the powers must still be loaded here.
        for (std::uint32_t k = 0; k < info.powers->GetCount(); ++k)
            EXPECT_NE(powers.FindDefinition(info.powers->GetEntry(k).value), nullptr) << info.name;
    }
    EXPECT_GT(powerFruit, 0);
    UnloadFruitResources();

    EXPECT_TRUE(LoadLocalisedTexture("explosion_radius.tex"));
    // The managers are singletons that outlive the test, so their contents are released by hand,
    // while the pack is still in scope.
    powers.ReleaseAll();
    particles.Shutdown();
}

}  // namespace
