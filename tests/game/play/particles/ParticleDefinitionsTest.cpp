/*
 * Pins down how particle XML becomes templates and emitters, from exact field values to defaults,
 * clamping and malformed text. Apart from a direct check of the colour conversion and a run over
 * broken documents, a test writes a fragment, has it wrapped in the root and body elements the
 * reader looks for, and inspects the resulting ParticleDefinitions. Templates are stored in
 * reading order and an emitter's sets refer to them by index, so the order of templates in a
 * fragment decides the expected numbers.
 */
#include "game/play/particles/ParticleDefinitions.h"

#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Takes only what belongs inside the body element. A parse error is reported as a failure but does
// not stop the helper, so Read still runs on whatever was parsed and the test goes on with the
// result.
ParticleDefinitions ReadBody(const std::string& body)
{
    TiXmlDocument document;
    const std::string text = "<particle_file><body>" + body + "</body></particle_file>";
    document.Parse(text.c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    ParticleDefinitions definitions;
    definitions.Read(document);
    return definitions;
}

// Both arguments are pasted into the XML as they stand, so attribute values must bring their own
// quotes, as in useDepth='1'. The template is always called 't', the name whose hash is checked
// below.
ParticleTemplate ReadOneTemplate(const std::string& children, const std::string& attributes = "")
{
    const ParticleDefinitions d =
        ReadBody("<particleTemplate name='t' " + attributes + ">" + children + "</particleTemplate>");
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and do not
    // compile in a function that returns one. The next line therefore has to cope with an empty
    // list itself.
    EXPECT_EQ(d.templates.size(), 1u);
    return d.templates.empty() ? ParticleTemplate() : d.templates[0];
}

bool Same(const Vector3& v, float x, float y, float z) { return v.Equals({x, y, z}); }

TEST(ParticleColourByte, FileChannelsBecomeBytes)
{
    // Channels run from 0 to 31 and are scaled by 255/31 with the fraction cut off: 16 gives 131.6
    // and so 131, not 132. Anything outside the range is clamped first, so 32 and the largest
    // integer both give 255 and -1 gives 0.
    const std::pair<std::int32_t, std::uint8_t> cases[] = {
        {0, 0}, {1, 8}, {16, 131}, {31, 255}, {32, 255}, {-1, 0}, {2147483647, 255},
    };
    for (const auto& [channel, byte] : cases)
        EXPECT_EQ(ParticleColourByte(channel), byte) << channel;
}

TEST(ParticleDefinitions, EveryTemplateField)
{
    // The gaps in this XML matter as much as its values: cycleY has no end, spin gives only
    // endMin, rotateCycle mixes plain and Max attributes, and color leaves out three of its six
    // ranges. The checks below show what fills each gap.
    const ParticleTemplate t =
        ReadOneTemplate("<life>0.75</life>"
                        "<friction start='0.9 0.8 0.7' end='0.5 0.4 0.3' />"
                        "<gravity>0 -300 5</gravity><gravity_max>1 -200 6</gravity_max>"
                        "<type>Vortex</type><system>Local</system>"
                        "<size startMin='4' startMax='8' midMin='5' midMax='9' endMin='1' endMax='2' />"
                        "<cycleX startMin='1' startMax='2' endMin='3' endMax='4' />"
                        "<cycleY startMin='-5' startMax='6' />"
                        "<spin startMin='-2' startMax='2' endMin='0' />"
                        "<SourceBlend>SourceAlpha</SourceBlend><DestinationBlend>One</DestinationBlend>"
                        "<angle min='-30' max='45' />"
                        "<gridLock x='0.5' y='2' />"
                        "<rotateCycle start='10' startMax='12' end='4' speedStart='1' speedEndMin='2' speedEndMax='3'"
                        " offsetMin='0.25' />"
                        "<color startMax='31 0 0 31' startMin='16 1 2 3' midMax='0 31 0 31' endMin='0 0 31 0' />"
                        "<texture name='droplet' />",
                        "useDepth='1'");
    EXPECT_EQ(t.nameHash, HashNameLower("t"));
    EXPECT_FLOAT_EQ(t.life, 0.75f);
    EXPECT_TRUE(Same(t.frictionStart, 0.9f, 0.8f, 0.7f));
    EXPECT_TRUE(Same(t.frictionEnd, 0.5f, 0.4f, 0.3f));
    EXPECT_TRUE(Same(t.gravity, 0, -300, 5));
    EXPECT_TRUE(Same(t.gravityMax, 1, -200, 6));
    EXPECT_EQ(t.type, kParticleVortex);
    EXPECT_EQ(t.system, kParticleLocal);
    EXPECT_EQ(t.sizeStartMin, 4);
    EXPECT_EQ(t.sizeStartMax, 8);
    EXPECT_EQ(t.sizeMidMin, 5);
    EXPECT_EQ(t.sizeMidMax, 9);
    EXPECT_EQ(t.sizeEndMin, 1);
    EXPECT_EQ(t.sizeEndMax, 2);
    EXPECT_EQ(t.cycleX.startMin, 1);
    EXPECT_EQ(t.cycleX.endMax, 4);
    EXPECT_EQ(t.cycleY.startMin, -5);
    EXPECT_EQ(t.cycleY.endMin, -5);  // missing ends repeat the start
    EXPECT_EQ(t.cycleY.endMax, 6);
    // The fallback works bound by bound: spin gives endMin as 0, which is kept although it is
    // zero, while the missing endMax takes startMax, 2.
    EXPECT_EQ(t.spin.endMin, 0);
    EXPECT_EQ(t.spin.endMax, 2);
    EXPECT_EQ(t.srcBlend, kBlendSourceAlpha);
    EXPECT_EQ(t.dstBlend, kBlendOne);
    EXPECT_EQ(t.angleMin, -30);
    EXPECT_EQ(t.angleMax, 45);
    EXPECT_FLOAT_EQ(t.gridLockX, 0.5f);
    EXPECT_FLOAT_EQ(t.gridLockY, 2.0f);
    // A plain attribute sets both ends of its range and a Max attribute then replaces the upper
    // one: start='10' with startMax='12' gives 10 to 12, while end='4' alone gives 4 to 4.
    EXPECT_FLOAT_EQ(t.rotateStartMin, 10.0f);
    EXPECT_FLOAT_EQ(t.rotateStartMax, 12.0f);
    EXPECT_FLOAT_EQ(t.rotateEndMin, 4.0f);
    EXPECT_FLOAT_EQ(t.rotateEndMax, 4.0f);
    EXPECT_FLOAT_EQ(t.rotateSpeedStartMin, 1.0f);
    EXPECT_FLOAT_EQ(t.rotateSpeedStartMax, 1.0f);
    EXPECT_FLOAT_EQ(t.rotateSpeedEndMin, 2.0f);
    EXPECT_FLOAT_EQ(t.rotateSpeedEndMax, 3.0f);
    // The offset does not follow that pattern: with only offsetMin given, the maximum stays at its
    // default of 1 instead of copying 0.25.
    EXPECT_FLOAT_EQ(t.rotateOffsetMin, 0.25f);
    EXPECT_FLOAT_EQ(t.rotateOffsetMax, 1.0f);
    EXPECT_EQ(t.colourStartMax, (ParticleColour{255, 0, 0, 255}));
    // File channels 16, 1, 2 and 3 scale to 131.6, 8.2, 16.5 and 24.7, and each loses its
    // fraction.
    EXPECT_EQ(t.colourStartMin, (ParticleColour{131, 8, 16, 24}));
    EXPECT_EQ(t.colourMidMax, (ParticleColour{0, 255, 0, 255}));
    EXPECT_EQ(t.colourMidMin, t.colourStartMin);  // missing ranges repeat the start colours
    EXPECT_EQ(t.colourEndMax, t.colourStartMax);
    EXPECT_EQ(t.colourEndMin, (ParticleColour{0, 0, 255, 0}));
    // The file holds a bare name; the reader adds the folder and the extension.
    EXPECT_EQ(t.textureFile, "particles/droplet.tex");
    EXPECT_EQ(t.useDepth, 1);
}

TEST(ParticleDefinitions, TemplateDefaults)
{
    // An empty template shows the defaults. Friction is a factor on the velocity, so its neutral
    // value is 1; a default of 0 would stop particles dead.
    const ParticleTemplate bare = ReadOneTemplate("");
    EXPECT_FLOAT_EQ(bare.life, 0.0f);
    EXPECT_TRUE(Same(bare.frictionStart, 1, 1, 1));
    EXPECT_TRUE(Same(bare.frictionEnd, 1, 1, 1));
    EXPECT_EQ(bare.type, kParticlePoint);
    EXPECT_EQ(bare.system, kParticleGlobal);
    EXPECT_EQ(bare.srcBlend, kBlendNotGiven);
    EXPECT_FLOAT_EQ(bare.rotateOffsetMax, 1.0f);
    EXPECT_EQ(bare.colourStartMax, ParticleColour{});
    EXPECT_TRUE(bare.textureFile.empty());

    // The middle size lies halfway; gravity_max follows gravity.
    const ParticleTemplate halfway =
        ReadOneTemplate("<size startMin='10' startMax='21' endMin='2' endMax='4' /><gravity>0 -5 0</gravity>");
    // The minimum is (10 + 2) / 2 = 6. The maximum is (21 + 4) / 2 = 12.5, stored as the whole
    // number 12.
    EXPECT_EQ(halfway.sizeMidMin, 6);
    EXPECT_EQ(halfway.sizeMidMax, 12);
    EXPECT_TRUE(Same(halfway.gravityMax, 0, -5, 0));
}

TEST(ParticleDefinitions, WordsAndOutOfRangeValues)
{
    struct Case {
        const char* children;
        const char* attributes;
        std::uint8_t type;
        std::uint16_t dstBlend;
        std::int32_t useDepth;
        std::uint8_t sizeStartMax;
    };
    // Lower-case 'direction' is recognised, and an unknown type such as Spiral falls back to 0.
    // Numbers are clamped to their field: useDepth 7 becomes 1 and -9 becomes -1, size 300 becomes
    // 255 and -4 becomes 0. Text that is no number counts as 0.
    const Case cases[] = {
        {"<type>direction</type><DestinationBlend>InverseSourceAlpha</DestinationBlend>", "", 2, 6, 0, 0},
        {"<type>Angular</type><DestinationBlend>Add</DestinationBlend>", "useDepth='-1'", 3, 0, -1, 0},
        {"<type>Spiral</type>", "useDepth='7'", 0, 0, 1, 0},  // only passes -1..1 are drawn
        {"<size startMax='300' />", "useDepth='-9'", 0, 0, -1, 255},
        {"<size startMax='-4' />", "useDepth='x'", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ParticleTemplate t = ReadOneTemplate(c.children, c.attributes);
        EXPECT_EQ(t.type, c.type) << c.children;
        EXPECT_EQ(t.dstBlend, c.dstBlend) << c.children;
        EXPECT_EQ(t.useDepth, c.useDepth) << c.attributes;
        EXPECT_EQ(t.sizeStartMax, c.sizeStartMax) << c.children;
    }
}

TEST(ParticleDefinitions, TextVectorsStopAtTheFirstPartThatIsNoNumber)
{
    // Parts after the bad one are lost even if they are numbers, and unread parts keep the field's
    // default: '3 x 4' gives 3, 0, 0, but '0.5 nan 2' gives 0.5, 1, 1 because friction defaults to
    // 1. The word nan must not get through as a float.
    const ParticleTemplate t =
        ReadOneTemplate("<life>soon</life><gravity>3 x 4</gravity><friction start='0.5 nan 2' end='' />");
    EXPECT_FLOAT_EQ(t.life, 0.0f);
    EXPECT_TRUE(Same(t.gravity, 3, 0, 0));
    EXPECT_TRUE(Same(t.frictionStart, 0.5f, 1, 1));
    EXPECT_TRUE(Same(t.frictionEnd, 1, 1, 1));
}

TEST(ParticleDefinitions, EmittersAndTheirSets)
{
    const ParticleDefinitions d =
        ReadBody("<emitter name='early'><particleSet name='spark' /></emitter>"  // templates are all read first
                 "<particleTemplate name='Spark' />"
                 "<particleTemplate name='smoke' />"
                 "<emitter name='Bomb_Smoke'><life>2.5</life>"
                 "<particleSet name='smoke'><time start='0.1' stop='1.5' /><particleNumber init='12' perSec='30.5' />"
                 "<velocity min='-10 20 0' max='10 40.5 1' /></particleSet>"
                 "<particleSet name='missing' />"
                 "<particleSet name='SPARK'><particleNumber init='400' /></particleSet>"
                 "</emitter>");
    // Fatal checks, since the lines below index into both lists.
    ASSERT_EQ(d.templates.size(), 2u);
    ASSERT_EQ(d.emitters.size(), 2u);
    EXPECT_EQ(d.emitters[0].sets.size(), 1u);

    const EmitterTemplate* smoke = d.FindEmitter(HashNameLower("bomb_smoke"));
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(d.HasEmitterTemplate(HashNameLower("EARLY")));
    EXPECT_FALSE(d.HasEmitterTemplate(HashNameLower("coin_fly")));
    EXPECT_FLOAT_EQ(smoke->life, 2.5f);
    ASSERT_EQ(smoke->sets.size(), 2u);  // the set without a template is dropped
    const ParticleSet& first = smoke->sets[0];
    // Smoke is the second template, so its index is 1 although it is the first set of this
    // emitter. The dropped set in between leaves no hole: SPARK becomes sets[1] and finds template
    // 0 despite the different case.
    EXPECT_EQ(first.templateIndex, 1u);
    EXPECT_FLOAT_EQ(first.start, 0.1f);
    EXPECT_FLOAT_EQ(first.stop, 1.5f);
    EXPECT_EQ(first.init, 12);
    EXPECT_FLOAT_EQ(first.perSec, 30.5f);
    EXPECT_TRUE(Same(first.velocityMin, -10, 20, 0));
    EXPECT_TRUE(Same(first.velocityMax, 10, 40, 0));  // integers: scanning stops at ".5"
    EXPECT_EQ(smoke->sets[1].templateIndex, 0u);
    // The initial count is capped at 255, so 400 does not wrap round to 144.
    EXPECT_EQ(smoke->sets[1].init, 255);
}

TEST(ParticleDefinitions, ManyTemplatesAreAllKept)
{
    // 300 templates take the index past what a byte can hold: 299 cut to eight bits would be 43,
    // and the emitter would silently play another template.
    std::string body;
    for (int i = 0; i < 300; ++i)
        body += "<particleTemplate name='p" + std::to_string(i) + "' />";
    body += "<emitter name='last'><particleSet name='p299' /></emitter>";
    const ParticleDefinitions d = ReadBody(body);
    EXPECT_EQ(d.templates.size(), 300u);
    ASSERT_EQ(d.emitters.size(), 1u);
    ASSERT_EQ(d.emitters[0].sets.size(), 1u);
    EXPECT_EQ(d.emitters[0].sets[0].templateIndex, 299u);
}

TEST(ParticleDefinitions, MissingFileRootOrBodyLeavesNone)
{
    const char* texts[] = {"", "<particle_file />", "<other><body><particleTemplate /></body></other>",
                           "<particle_file><particleTemplate /></particle_file>"};
    for (const char* text : texts) {
        TiXmlDocument document;
        document.Parse(text);
        // Starts from definitions read from a valid body, so that Read has to clear old content
        // even when the new document offers nothing to replace it.
        ParticleDefinitions d = ReadBody("<particleTemplate /><emitter />");
        d.Read(document);
        EXPECT_TRUE(d.templates.empty()) << text;
        EXPECT_TRUE(d.emitters.empty()) << text;
    }
    // With every file system unmounted, Load has no file to read and must still drop what was
    // there. The mounts are global and are not restored here, so a later test has to mount what it
    // needs.
    FileSystemList::UnmountAll();
    ParticleDefinitions loaded = ReadBody("<particleTemplate />");
    loaded.Load();
    EXPECT_TRUE(loaded.templates.empty());
}

}  // namespace
