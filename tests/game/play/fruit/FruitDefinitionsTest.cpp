/*
 * Checks how the fruit list in XML becomes a table of records, and how the game then finds, draws
 * and describes fruit from that table. The tests replace the table with short lists through
 * ReadFruitList, or use the list the PlayWorld fixture sets up, and then call the query functions.
 * The table is shared state: a new list takes the place of the old one, and LoadFruitDefinitions
 * does its work only once until UnloadFruitResources is called. Empty, damaged and very short
 * lists get their own tests, since the queries must still give a defined answer for them.
 */
#include "game/play/fruit/FruitDefinitions.h"

#include "engine/core/NameHash.h"
#include "game/play/effects/SliceEffects.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using PlayWorld::ReadFruitList;

class FruitDefinitionsTest : public PlayWorld::Test {};

// Wraps one element in the root tag and gives back its record. The reference points into the
// shared table, so a caller should be done with it before reading another list.
const FruitInfo& Only(const std::string& fruit)
{
    ReadFruitList(("<fruitInfoFile>" + fruit + "</fruitInfoFile>").c_str());
    EXPECT_EQ(GetFruitCount(), 1);
    return *GetFruitInfo(0);
}

TEST_F(FruitDefinitionsTest, AttributesBecomeTheRecordWithTheirRulesAndDefaults)
{
    struct Row {
        const char* element;
        bool canCritical;
        bool scoreless;
        std::uint32_t colour;
        int coinsMin;
        int coinsMax;
    };
    // A fruit with a score other than 0 cannot be critical unless noCritical="false" says so, and
    // a colour with alpha 0 rules it out too. Three colour parts give an opaque colour: 255,128,0
    // becomes 0xFFFF8000. The attribute coins sets both ends of the range, while coinsMin alone
    // leaves the maximum at 0. A score that is not a number counts as no score.
    const Row rows[] = {
        {R"(<FruitInfo name="a"/>)", true, false, 0xFF000000u, 0, 0},
        {R"(<FruitInfo name="a" score="0"/>)", true, true, 0xFF000000u, 0, 0},
        {R"(<FruitInfo name="a" score="5"/>)", false, false, 0xFF000000u, 0, 0},
        {R"(<FruitInfo name="a" score="5" noCritical="false"/>)", true, false, 0xFF000000u, 0, 0},
        {R"(<FruitInfo name="a" noCritical="true"/>)", false, false, 0xFF000000u, 0, 0},
        {R"(<FruitInfo name="a" colour="255,128,0"/>)", true, false, 0xFFFF8000u, 0, 0},
        {R"(<FruitInfo name="a" colour="255,128,0,0"/>)", false, false, 0x00FF8000u, 0, 0},
        {R"(<FruitInfo name="a" coins="3"/>)", true, false, 0xFF000000u, 3, 3},
        {R"(<FruitInfo name="a" coins="3" coinsMax="6"/>)", true, false, 0xFF000000u, 3, 6},
        {R"(<FruitInfo name="a" coinsMin="2"/>)", true, false, 0xFF000000u, 2, 0},
        {R"(<FruitInfo name="a" score="x1" scale="big"/>)", true, false, 0xFF000000u, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        const FruitInfo& info = Only(row.element);
        EXPECT_EQ(info.canCritical, row.canCritical);
        EXPECT_EQ(info.scoreless, row.scoreless);
        EXPECT_EQ(info.colour.argb, row.colour);
        EXPECT_EQ(info.coinsMin, row.coinsMin);
        EXPECT_EQ(info.coinsMax, row.coinsMax);
        EXPECT_FLOAT_EQ(info.scale, 25.0f) << "an unreadable value keeps the default";
    }
}

TEST_F(FruitDefinitionsTest, NamesGiveTheirHashesStatisticsAndDefaultImpactCue)
{
    const FruitInfo& info = Only(R"(<FruitInfo name="Kiwifruit" factColour="1,2,3,4"><titles/></FruitInfo>)");
    // The stored name is lower case and the statistic and emitter names are built from it, while
    // the default cue keeps the capital letter.
    EXPECT_EQ(info.name, "kiwifruit");
    EXPECT_EQ(info.totalStatName, "kiwifruit_total");
    EXPECT_EQ(info.dropsStatHash, HashNameLower("kiwifruit_drops"));
    EXPECT_EQ(info.slicedEmitterHash, HashNameLower("kiwifruit_sliced"));
    EXPECT_EQ(info.pluralEnglish, "kiwifruits");
    EXPECT_EQ(info.factColour.argb, 0xFF010203u) << "the fact colour is always opaque";
    ASSERT_EQ(info.impactSoundCount, 1);
    EXPECT_EQ(info.impactSounds[0].cueName, "Impact-Kiwifruit");
    // Lookup ignores case; empty, null and unknown names give -1.
    EXPECT_EQ(FindFruitIndex("KIWIFRUIT"), 0);
    EXPECT_EQ(FindFruitIndex("Kiwifruit"), 0);
    EXPECT_EQ(FindFruitIndex(""), -1);
    EXPECT_EQ(FindFruitIndex(nullptr), -1);
    EXPECT_EQ(FindFruitIndex("plum"), -1);

    const FruitInfo& power = Only(R"(<FruitInfo name="p" score="0"><power name="freeze"/><power name="x" chance="5"/>
        <impact_sound>one</impact_sound><impact_sound chance="3">two</impact_sound></FruitInfo>)");
    ASSERT_TRUE(power.powers);
    EXPECT_EQ(power.powers->GetCount(), 2u);
    // The first power has no chance of its own and counts as 100, so the running total after the
    // second is 100 + 5 = 105. Sounds work the same way with a default of 10: 10 + 3 = 13.
    EXPECT_EQ(power.powers->GetEntry(1).cumulativeWeight, 105);
    ASSERT_EQ(power.impactSoundCount, 2);
    EXPECT_EQ(power.impactSounds[1].cumulativeChance, 13);
}

TEST_F(FruitDefinitionsTest, DamagedOrForeignFilesDefineNoFruitAndLeaveTheQueriesSafe)
{
    // The four texts are an empty file, a foreign root element, a file cut off inside a tag and a
    // valid list without fruit.
    for (const char* text :
         {"", "<other><FruitInfo name=\"a\"/></other>", "<fruitInfoFile><FruitInfo name=", "<fruitInfoFile/>"}) {
        SCOPED_TRACE(text);
        ReadFruitList(text);
        EXPECT_EQ(GetFruitCount(), 0);
        EXPECT_EQ(PickRandomFruit(true), -1);
        // Both output pointers may be null.
        EXPECT_STREQ(GetFruitFact(nullptr, nullptr, -1, -1), "");
        EXPECT_EQ(GetFruitInfo(0), nullptr);
        Colour colour;
        EXPECT_EQ(GetFruitColour(&colour, 0)->argb, GetCriticalColour().argb)
            << "index == count is the critical colour";
    }
}

TEST_F(FruitDefinitionsTest, RandomFruitOnThinTablesStaysInTheTable)
{
    ReadFruitList(R"(<fruitInfoFile><FruitInfo name="a"/></fruitInfoFile>)");
    EXPECT_EQ(PickRandomFruit(true), 0) << "one fruit without weight is still that fruit";
    ReadFruitList(R"(<fruitInfoFile><FruitInfo name="a"/><FruitInfo name="b"/><FruitInfo name="c"/></fruitInfoFile>)");
    for (int i = 0; i < 50; ++i) {
        // Even and odd turns switch between allowing coin fruit and not, so both ways through the
        // draw are tried.
        const int pick = PickRandomFruit(i % 2 == 0);
        EXPECT_GE(pick, 0);
        EXPECT_LT(pick, 2) << "with every weight 0 the last fruit is never drawn";
    }
}

TEST_F(FruitDefinitionsTest, RandomFruitFollowsTheWeightsAndTheCoinRule)
{
    int strawberries = 0;
    for (int i = 0; i < 400; ++i) {
        const int pick = PickRandomFruit(false);
        ASSERT_GE(pick, 0);
        EXPECT_NE(pick, PlayWorld::kStrawberry) << "coin fruit only when allowed";
        EXPECT_NE(pick, PlayWorld::kFrost) << "weight 0";
    }
    // The same number of draws with coin fruit allowed. A band from 10 to 30 percent leaves room
    // for chance.
    for (int i = 0; i < 400; ++i)
        strawberries += PickRandomFruit(true) == PlayWorld::kStrawberry ? 1 : 0;
    EXPECT_GT(strawberries, 40);
    EXPECT_LT(strawberries, 120);
    // This factor makes the wave critical, so the draw has to pass over fruit whose canCritical is
    // false.
    m_waves.criticalFactor = 10.0f;
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(PickRandomFruit(true), PlayWorld::kStarfruit) << "a critical wave throws only fruit that can crit";
}

TEST_F(FruitDefinitionsTest, FactsTakeTurnsAndThinTablesEnd)
{
    int fruit = -1;
    int fact = -1;
    // With -1 for both, the function chooses the fruit and the fact itself and writes back the
    // indices. "STRING NOT FOUND" still means that a fact was chosen; an empty string means there
    // was none.
    EXPECT_STREQ(GetFruitFact(&fruit, &fact, -1, -1), "STRING NOT FOUND");
    EXPECT_EQ(fruit, PlayWorld::kApple) << "the only fruit with a fact";
    EXPECT_EQ(Stat("facts"), 1);
    EXPECT_EQ(Stat("apple_facts"), 1);
    // Asking for the last index gives the one before it.
    GetFruitFact(&fruit, &fact, GetFruitCount() - 1, 0);
    EXPECT_EQ(fruit, GetFruitCount() - 2) << "the last fruit is never the fact fruit";

    ReadFruitList(R"(<fruitInfoFile><FruitInfo name="a"/><FruitInfo name="b"/></fruitInfoFile>)");
    EXPECT_STREQ(GetFruitFact(&fruit, &fact, -1, -1), "") << "no fact anywhere ends the search";
    ReadFruitList(R"(<fruitInfoFile><FruitInfo name="a"><fact>x</fact></FruitInfo></fruitInfoFile>)");
    // Fruit 3 and fact 7 do not exist here, so both are brought back to 0, the only entry of each.
    EXPECT_STREQ(GetFruitFact(&fruit, &fact, 3, 7), "STRING NOT FOUND");
    EXPECT_EQ(fruit, 0);
    EXPECT_EQ(fact, 0);
}

TEST_F(FruitDefinitionsTest, ASecondLoadChangesNothingAndAMissingFileLoadsNoFruit)
{
    // The fixture already has a table, and a load on top of it would be ignored.
    UnloadFruitResources();
    // True means that the load ran, not that it found fruit; the second call gives false because
    // the first already counts.
    EXPECT_TRUE(LoadFruitDefinitions()) << "no file systems are mounted: the file is missing";
    EXPECT_EQ(GetFruitCount(), 0);
    EXPECT_FALSE(LoadFruitDefinitions());
    SpawnSliceEffect(0, 0, 0, 0, 1, 0, nullptr);
    EXPECT_EQ(GetSliceEffectCount(), 1) << "the flash pool is made even without fruit";
}

}  // namespace
