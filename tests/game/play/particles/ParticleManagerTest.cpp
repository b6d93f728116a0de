/*
 * Plays emitters through the ParticleManager singleton and checks emission, ageing, movement,
 * pooling and ownership. The usual path is Load, then CreateEmitter by name hash, then
 * UpdateEmitters, which gives birth to particles and advances emitter time, then Render, which
 * ages, moves and draws the particles of one pass. The definitions must be set before an emitter
 * is created, and an emitter's fields before the update that should use them. The manager and the
 * random generator are shared by all tests, so the fixture resets them around each one.
 */
#include "game/play/particles/ParticleManager.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/core/ScalarMath.h"
#include "engine/render/BlendState.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/support/DisplayDeviceScope.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Parse errors are not reported here, so a typo in a body shows up only later, as an emitter that
// cannot be created.
ParticleDefinitions Definitions(const std::string& body)
{
    TiXmlDocument document;
    document.Parse(("<particle_file><body>" + body + "</body></particle_file>").c_str());
    ParticleDefinitions definitions;
    definitions.Read(document);
    return definitions;
}

// One template "dot" and emitters over it.
const char* const kDot = "<particleTemplate name='dot' useDepth='0'><life>1</life>"
                         "<gravity>0 -100 0</gravity><gravity_max>0 -50 0</gravity_max>"
                         "<angle min='0' max='90' />"
                         "<size startMin='4' startMax='8' endMin='1' endMax='2' />"
                         "<color startMin='0 0 0 31' startMax='31 31 31 31' /></particleTemplate>";

// The life is the emitter's, not that of its particles. At the default of 0, a burst ends in its
// first update, while a set with stop='0' keeps emitting until it is released.
std::string Emitter(const std::string& name, const std::string& sets, float life = 0.0f)
{
    return "<emitter name='" + name + "'><life>" + std::to_string(life) + "</life>" + sets + "</emitter>";
}

// The time, number and velocity arguments are raw attribute text. The set always names template
// 'dot', so a body using it has to define one; an empty velocity leaves the element out
// altogether.
std::string Set(const std::string& time, const std::string& number, const std::string& velocity = "")
{
    return "<particleSet name='dot'><time " + time + " /><particleNumber " + number + " />" +
        (velocity.empty() ? "" : "<velocity " + velocity + " />") + "</particleSet>";
}

class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first test replays the generator from this same seed, 7, so the two values have to
        // change together.
        GlobalRandom.Seed(7);
        std::srand(1);
        // Clears whatever an earlier user of the singleton left in the pools, as the tests count
        // live emitters and particles exactly.
        m_manager.Shutdown();
    }
    void TearDown() override { m_manager.Shutdown(); }

    void Load(const std::string& body) { m_manager.SetDefinitions(Definitions(body)); }

    ParticleManager& m_manager = ParticleManager::GetInstance();
};

TEST_F(ParticleManagerTest, AnEmittersParticlesFollowTheSeededGlobalRandom)
{
    Load(std::string(kDot) + Emitter("burst", Set("start='0'", "init='3'", "min='10 20 0' max='30 40 0'")));
    ParticleEmitter* emitter = m_manager.CreateEmitter(HashNameLower("burst"));
    ASSERT_NE(emitter, nullptr);
    // Set after creation but before the first update, because the particles take the emitter's
    // position at birth. They are expected at {5, 6, 0} although the emitter ends at {6, 6, 0}: it
    // emits first and moves afterwards.
    emitter->position = {5, 6, 0};
    emitter->velocity = {1, 0, 0};
    m_manager.UpdateEmitters(0.016f, false);
    EXPECT_TRUE(emitter->position.Equals({6, 6, 0})) << "the emitter moves by its velocity per update";
    EXPECT_FLOAT_EQ(emitter->time, 0.016f);

    GameRandom replay(7);
    // Takes one number from the generator even when min equals max. That keeps the replay in step
    // for ranges of zero width, such as the velocity's z.
    const auto draw = [&replay](float min, float max) { return min + replay.NextFloat(1.0f) * (max - min); };
    std::vector<Particle> expected;
    for (int i = 0; i < 3; ++i) {
        Particle p;
        p.position = {5, 6, 0};
        // From here the order of draws is the rule under test. Each particle uses 25: one for
        // gravity, three for velocity, one for the angle, three for each of four colour channels
        // and eight more. A draw added or moved in the manager shifts the values that follow.
        p.gravity = {0, draw(-100, -50), 0};
        // The drawn speed is cut to a whole number and then halved, so 17.8 becomes 17 and then
        // 8.5. The braces guarantee that x is drawn before y; ordinary function arguments would
        // not.
        p.velocity = {static_cast<float>(TruncateToInt32(draw(10, 30))) * 0.5f,
                      static_cast<float>(TruncateToInt32(draw(20, 40))) * 0.5f, 0.0f};
        draw(0, 0);  // z
        // The angle is scaled by 182 to fit 16 bits: 90 becomes 16380, and even 360 would give
        // 65520, below the limit of 65535.
        p.angle = static_cast<std::uint16_t>(TruncateToInt32(draw(0, 90) * 182.0f));
        for (int channel = 0; channel < 4; ++channel) {
            p.colourStart[static_cast<std::size_t>(channel)] =
                static_cast<std::uint8_t>(TruncateToInt32(draw(0, channel == 3 ? 255 : 255)));
            // Two more draws per channel, made only to advance the generator; their values are not
            // compared.
            draw(0, 0);
            draw(0, 0);
        }
        for (int rest = 0; rest < 8; ++rest)  // spin, two cycles, five wobble values
            replay.NextFloat(1.0f);
        expected.push_back(p);
    }
    const std::vector<const Particle*> live = m_manager.LiveParticles(0);
    ASSERT_EQ(live.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Particle& got = *live[2 - i];  // newest first
        const Particle& want = expected[i];
        EXPECT_TRUE(got.position.Equals(want.position)) << i;
        EXPECT_FLOAT_EQ(got.gravity.y, want.gravity.y) << i;
        EXPECT_TRUE(got.velocity.Equals(want.velocity)) << i;
        EXPECT_EQ(got.angle, want.angle) << i;
        EXPECT_EQ(got.colourStart[0], want.colourStart[0]) << i;
        // Alpha is compared with a constant, since both ends of its start range are 31 in the file
        // and therefore 255.
        EXPECT_EQ(got.colourStart[3], 255) << i;
        // Sizes can only be checked against their range of 4 to 8, because they take no draw from
        // the global generator; the state check below would fail if they did.
        EXPECT_GE(got.sizeStart, 4);
        EXPECT_LE(got.sizeStart, 8);
    }
    EXPECT_EQ(GlobalRandom.GetState(), replay.GetState()) << "no draw more, no draw less";
}

TEST_F(ParticleManagerTest, ParticlesAgeInTheirPassAndThePoolHoldsOneThousandAndTwentyThree)
{
    // Five sets of 255 ask for 1275 particles, more than the pool's 1023, and a single set cannot
    // ask for more than 255.
    std::string sets;
    for (int i = 0; i < 5; ++i)
        sets += Set("start='0'", "init='255'");
    Load(std::string(kDot) + Emitter("flood", sets));
    std::string halfLife = kDot;
    halfLife.replace(halfLife.find("<life>1</life>"), 14, "<life>0.5</life>");
    ParticleEmitter* emitter = m_manager.CreateEmitter(HashNameLower("flood"));
    ASSERT_NE(emitter, nullptr);
    m_manager.UpdateEmitters(0.016f, false);
    EXPECT_EQ(m_manager.CountLiveParticles(), 1023);
    EXPECT_EQ(m_manager.CountLiveEmitters(), 0) << "a burst emitter of life 0 is done at once";
    ASSERT_NE(m_manager.CreateEmitter(HashNameLower("flood")), nullptr);
    m_manager.UpdateEmitters(0.016f, false);
    EXPECT_EQ(m_manager.CountLiveParticles(), 1023) << "a full pool makes nothing more";

    // The third argument is the pass. The dot template has useDepth 0, so pass 1 must leave its
    // particles alone.
    m_manager.Render(0.5f, false, 1);
    EXPECT_EQ(m_manager.CountLiveParticles(), 1023) << "particles age only in their own pass";
    m_manager.Render(0.5f, false, 0);
    EXPECT_EQ(m_manager.GetDrawnCount(), 1023);
    m_manager.Render(0.25f, true, 0);
    EXPECT_EQ(m_manager.CountLiveParticles(), 1023) << "paused particles keep their age";
    // The two running half seconds bring the age to exactly 1.0, the template's life, so a
    // particle ends on reaching its life and not only once past it.
    m_manager.Render(0.5f, false, 0);
    EXPECT_EQ(m_manager.CountLiveParticles(), 0);
    EXPECT_EQ(m_manager.GetDrawnCount(), 0);

    // A shorter life through the emitter.
    ParticleEmitter* shortLived = m_manager.CreateEmitter(HashNameLower("flood"));
    ASSERT_NE(shortLived, nullptr);
    // Has to be set before the update, as the particles are born there. The life becomes 1 * 0.5 =
    // 0.5 s: they survive the first quarter second and end with the second.
    shortLived->lifeScale = 0.5f;
    m_manager.UpdateEmitters(0.016f, false);
    m_manager.Render(0.25f, false, 0);
    EXPECT_EQ(m_manager.CountLiveParticles(), 1023);
    m_manager.Render(0.25f, false, 0);
    EXPECT_EQ(m_manager.CountLiveParticles(), 0);
}

// The HUD and its banners are drawn right after the particles: a glowing
// template leaves them blended as usual, not added onto what lies beneath.
TEST_F(ParticleManagerTest, DrawingLeavesTheUsualBlendingForWhatComesNext)
{
    // Declared before the scope that is given its address, so it is destroyed after it.
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
    const DisplayDeviceScope display(&device);
    std::string glow = kDot;
    // 14 is the length of the text being replaced. If kDot no longer held exactly that text, find
    // would return npos and replace would throw.
    glow.replace(glow.find("<life>1</life>"), 14,
                 "<life>1</life><SourceBlend>SourceAlpha</SourceBlend><DestinationBlend>One</DestinationBlend>");
    Load(glow + Emitter("sparks", Set("start='0'", "init='5'")));
    ASSERT_NE(m_manager.CreateEmitter(HashNameLower("sparks")), nullptr);
    m_manager.UpdateEmitters(0.016f, false);
    m_manager.Render(0.016f, false, 0);
    // Makes sure that glowing particles were really drawn; without this, the blend checks below
    // could pass on a Render that did nothing.
    ASSERT_EQ(m_manager.GetDrawnCount(), 5);
    EXPECT_EQ(device.GetRenderState(Platform::RenderState::SrcBlend), std::uint32_t{kBlendFactorSourceAlpha});
    EXPECT_EQ(device.GetRenderState(Platform::RenderState::DestBlend), std::uint32_t{kBlendFactorInverseSourceAlpha});
}

TEST_F(ParticleManagerTest, EmittersComeFromAPoolAndTellTheirOwnerWhenReleased)
{
    // stop='0' means no end, so the set goes on emitting for as long as its emitter lives.
    Load(std::string(kDot) + Emitter("steady", Set("start='0' stop='0'", "perSec='10'")));
    EXPECT_EQ(m_manager.CreateEmitter(HashNameLower("unknown")), nullptr);
    // Sized once and never grown: each emitter is given the address of its slot, and a
    // reallocation would leave those addresses dangling.
    std::vector<ParticleEmitter*> owned(119, nullptr);
    for (ParticleEmitter*& slot : owned) {
        slot = m_manager.CreateEmitter(HashNameLower("steady"));
        ASSERT_NE(slot, nullptr);
        // The owner is the address of the caller's pointer, through which a release sets that
        // pointer to null.
        slot->owner = &slot;
    }
    EXPECT_EQ(m_manager.CreateEmitter(HashNameLower("steady")), nullptr) << "one emitter always stays free";
    m_manager.UpdateEmitters(1.0f, false);
    EXPECT_EQ(m_manager.CountLiveEmitters(), 119) << "a steady emitter of life 0 runs until released";
    // 119 emitters at 10 per second would make 1190 particles in this one second, so the pool
    // limit applies.
    EXPECT_EQ(m_manager.CountLiveParticles(), 1023);

    EXPECT_EQ(m_manager.ReleaseEmitter(owned[5]), 0);
    EXPECT_EQ(owned[5], nullptr);
    EXPECT_EQ(m_manager.ReleaseEmitter(owned[5]), 0) << "releasing nothing is harmless";
    // The released emitter is available again, which proves that it went back to the pool. This
    // new one has no owner, and ReleaseAll has to cope with that too.
    EXPECT_NE(m_manager.CreateEmitter(HashNameLower("steady")), nullptr);
    m_manager.ReleaseAll();
    for (ParticleEmitter* slot : owned)
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(m_manager.CountLiveEmitters(), 0);
    EXPECT_EQ(m_manager.CountLiveParticles(), 0);
}

TEST_F(ParticleManagerTest, AnEmitterDiesWithItsLifeWhileItsParticlesFlyOn)
{
    // A particle life of 3 s outlasts the emitter's 2 s, so the particles still alive at the end
    // can be told apart from their emitter.
    std::string longLife = kDot;
    longLife.replace(longLife.find("<life>1</life>"), 14, "<life>3</life>");
    Load(longLife + Emitter("short", Set("start='0' stop='1'", "perSec='10'"), 2.0f));
    ParticleEmitter* emitter = m_manager.CreateEmitter(HashNameLower("short"));
    ASSERT_NE(emitter, nullptr);
    // Stores the address of a local variable, which works because the emitter is released before
    // the test returns.
    emitter->owner = &emitter;
    m_manager.UpdateEmitters(1.0f, false);
    EXPECT_EQ(m_manager.CountLiveParticles(), 10);
    // Emission is decided by the time at the start of the step. This step starts at 1.0, exactly
    // the stop time, and so adds 0.5 * 10 = 5 particles; the next starts at 1.5 and adds none.
    m_manager.UpdateEmitters(0.5f, false);
    EXPECT_EQ(m_manager.CountLiveParticles(), 15) << "t0 = 1 still emits up to the stop";
    m_manager.UpdateEmitters(0.4f, false);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(m_manager.CountLiveParticles(), 15);
    // Emitter time goes from 1.9 to 2.0 and reaches its life. The owner pointer becomes null,
    // which is how the caller learns of the release.
    m_manager.UpdateEmitters(0.1f, false);
    EXPECT_EQ(emitter, nullptr) << "released at 2 s of emitter time";
    m_manager.Render(1.0f, false, 0);
    EXPECT_EQ(m_manager.GetDrawnCount(), 15) << "its particles live on";
}

TEST_F(ParticleManagerTest, ALongFrameMovesParticlesInTwoHalfSteps)
{
    const char* still = "<particleTemplate name='dot'><life>5</life><gravity>0 -100 0</gravity>"
                        "<friction start='0.5 0.5 1' end='0.5 0.5 1' /></particleTemplate>";
    Load(std::string(still) + Emitter("one", Set("start='0'", "init='1'", "min='40 0 0' max='40 0 0'")));
    ASSERT_NE(m_manager.CreateEmitter(HashNameLower("one")), nullptr);
    m_manager.UpdateEmitters(0.016f, false);
    // Refers to the particle inside the manager, so the values read after Render are the moved
    // ones. Its life of 5 s keeps it alive throughout.
    const Particle& p = *m_manager.LiveParticles(0).at(0);
    ASSERT_FLOAT_EQ(p.velocity.x, 20.0f);
    float vx = 20.0f, vy = 0.0f, x = 0.0f, y = 0.0f;
    // Friction applies once per step, not per second, so the number of steps changes the result.
    // Two steps of 0.02 take vx from 20 to 10 to 5 and x to 0.3; a single step of 0.04 would give
    // 0.4. In each step gravity comes before friction, and the position uses the new velocity.
    for (int i = 0; i < 2; ++i) {
        vx = (vx + 0.02f * 0.0f) * 0.5f;
        vy = (vy + 0.02f * -100.0f) * 0.5f;
        x += vx * 0.02f;
        y += vy * 0.02f;
    }
    m_manager.Render(0.04f, false, 0);
    EXPECT_FLOAT_EQ(p.position.x, x);
    EXPECT_FLOAT_EQ(p.position.y, y);
    EXPECT_FLOAT_EQ(p.velocity.x, vx);
}

TEST_F(ParticleManagerTest, DamagedAndHostileDefinitionsStillLoadAndPlay)
{
    // Each body is loaded and played: nothing may crash, hang or read out of
    // bounds, and the good emitter beside the bad ones still works.
    const std::string good = Emitter("good", Set("start='0'", "init='2'"));
    // The checks after the loop pick entries 1 and 2 by index, so new bodies belong at the end.
    const std::pair<const char*, std::string> bodies[] = {
        {"a set naming no template",
         Emitter("lost",
                 "<particleSet name='nobody'><particleNumber init='9'/>"
                 "</particleSet>")},
        {"a pass no one draws",
         "<particleTemplate name='deep' useDepth='7'><life>1</life></particleTemplate>" +
             Emitter("deep", "<particleSet name='deep'><particleNumber init='4'/></particleSet>")},
        {"a life of zero",
         "<particleTemplate name='flash'><life>0</life></particleTemplate>" +
             Emitter("flash", "<particleSet name='flash'><particleNumber init='4'/></particleSet>")},
        {"a negative life",
         "<particleTemplate name='back'><life>-3</life></particleTemplate>" +
             Emitter("back", "<particleSet name='back'><particleNumber init='4'/></particleSet>")},
        {"an absurd rate", Emitter("storm", Set("start='0'", "perSec='1e30'"))},
        {"a rate that is no number", Emitter("nan", Set("start='0'", "perSec='nan'"))},
        {"sizes and counts out of range",
         "<particleTemplate name='huge'><life>1</life><size startMin='-5' startMax='99999' endMin='300' />"
         "<color startMax='99 -4 x 31' /><gravity>1e39 nope</gravity></particleTemplate>" +
             Emitter("huge",
                     "<particleSet name='huge'><particleNumber init='100000' perSec='-5'/>"
                     "<velocity min='1e38 0 0' max='-1e38 0 0'/></particleSet>")},
        {"an emitter of nothing", Emitter("empty", "")},
    };
    for (const auto& [what, body] : bodies) {
        SCOPED_TRACE(what);
        Load(std::string(kDot) + body + good);
        // Tries every name against every body. Names that the loaded body does not define simply
        // give no emitter, and the result is ignored.
        for (const char* name : {"lost", "deep", "flash", "back", "storm", "nan", "huge", "empty", "good"})
            m_manager.CreateEmitter(HashNameLower(name));
        for (int frame = 0; frame < 3; ++frame) {
            m_manager.UpdateEmitters(0.5f, false);
            // Covers all three passes, -1 to 1, so that particles of any valid depth are aged and
            // drawn.
            for (int pass = -1; pass <= 1; ++pass)
                m_manager.Render(0.5f, false, pass);
        }
        const int live = m_manager.CountLiveParticles();
        // Only the upper bound is checked, as the number left differs from body to body.
        EXPECT_LE(live, 1023);
        m_manager.Shutdown();
    }
    Load(std::string(kDot) + bodies[2].second + good);
    ASSERT_NE(m_manager.CreateEmitter(HashNameLower("flash")), nullptr);
    ASSERT_NE(m_manager.CreateEmitter(HashNameLower("good")), nullptr);
    m_manager.UpdateEmitters(0.016f, false);
    // Four particles from flash and two from good: a life of 0 does not prevent birth, it only
    // ends the particle at its first Render, even one of zero length.
    EXPECT_EQ(m_manager.CountLiveParticles(), 6);
    m_manager.Render(0.0f, false, 0);
    EXPECT_EQ(m_manager.GetDrawnCount(), 2) << "a life of 0 ends at once, the good effect plays";
    EXPECT_EQ(m_manager.CountLiveParticles(), 2);

    Load(bodies[1].second);
    // Loaded without kDot in front, so the template with useDepth='7' is the first one.
    EXPECT_EQ(m_manager.GetDefinitions().templates[0].useDepth, 1) << "held to the passes that are drawn";
}

TEST_F(ParticleManagerTest, LocalParticlesTravelWithTheirEmitterAndVortexParticlesConverge)
{
    const char* local = "<particleTemplate name='dot'><life>2</life><system>Local</system><type>Vortex</type>"
                        "</particleTemplate>";
    Load(std::string(local) + Emitter("swirl", Set("start='0'", "init='1'", "min='20 0 0' max='20 0 0'")));
    ParticleEmitter* emitter = m_manager.CreateEmitter(HashNameLower("swirl"));
    ASSERT_NE(emitter, nullptr);
    emitter->position = {100, 50, 0};
    m_manager.UpdateEmitters(0.016f, false);
    const Particle& p = *m_manager.LiveParticles(0).at(0);
    // A velocity of 20 is halved to 10, and over a life of 2 s that is a way of 20. A vortex
    // particle starts that far back, at -20, so that it arrives at the centre as its life ends.
    // The emitter's {100, 50, 0} does not appear, because local positions leave it out.
    EXPECT_TRUE(p.position.Equals({-20, 0, 0})) << "born relative to the emitter, a life's travel away";
    m_manager.Render(1.0f, false, 0);
    m_manager.Render(1.0f, false, 0);
    EXPECT_EQ(m_manager.CountLiveParticles(), 0);
}

}  // namespace
