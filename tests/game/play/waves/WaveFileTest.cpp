/*
 * Checks how wave and probability XML becomes the lists of a WaveManager: defaults, wave numbers,
 * spawns, overrides and coin chances, with the values taken for missing or unreadable attributes.
 * Most tests put a body through ReadMode, which adds the root element and calls ReadWaveFile, and
 * then look at the manager's public lists for that mode. OnlyWave and OnlySpawn build on it for
 * bodies with a single wave or spawn. They clear the lists first, so a reference they return is
 * good only until the next read that clears.
 */
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"

#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// Reads a wave file made of body into a fresh m_manager.
class WaveFileTest : public ::testing::Test {
protected:
    // ASSERT_FALSE leaves only this helper, not the calling test, and it needs a void function.
    // After a parse error nothing is read, so a caller's own size check has to stop it before it
    // indexes an empty list.
    void ReadMode(int mode, const std::string& body)
    {
        TiXmlDocument document;
        const std::string text = "<waveManagerFile>" + body + "</waveManagerFile>";
        document.Parse(text.c_str());
        ASSERT_FALSE(document.Error()) << document.ErrorDesc() << " in " << text;
        m_manager.ReadWaveFile(mode, document);
    }

    // The single wave of a CLASSIC file with that element.
    const WaveInfo& OnlyWave(const std::string& body)
    {
        // Without this, the waves of an earlier call in the same test would still be listed and
        // the count of one would fail.
        m_manager.ClearWaveLists();
        ReadMode(GameMode::CLASSIC, body);
        // Static, so that the reference returned after a failure outlives the call. The test then
        // goes on with default values and reports the failure instead of reading past the end of a
        // list.
        static const WaveInfo none;
        if (m_manager.m_waves[GameMode::CLASSIC].size() != 1) {
            ADD_FAILURE() << "expected one wave from " << body;
            return none;
        }
        return *m_manager.m_waves[GameMode::CLASSIC][0];
    }

    // Wraps the spawn in a wave of its own. A spawn that the reader drops leaves the list empty
    // and is reported as a failure here.
    const Spawn& OnlySpawn(const std::string& spawn)
    {
        const WaveInfo& wave = OnlyWave("<WaveInfo>" + spawn + "</WaveInfo>");
        static const Spawn none;
        if (wave.spawns.size() != 1) {
            ADD_FAILURE() << "expected one spawn from " << spawn;
            return none;
        }
        return wave.spawns[0];
    }

    WaveManager m_manager;
};

// A defaults element acts on the waves after it and starts again from the built-in values, not
// from those of the element before. Of the first element here only the three global values survive
// the second.
TEST_F(WaveFileTest, DefaultsElementSetsLaterWavesAndResetsEarlierDefaults)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo />"
             "<defaults waveChance='4' waveChanceRegrowth='0.5' criticalChance='2' dt='1.5' dtInc='0.1' dtSpInc='0.2'"
             " beforeDelay='3' beforeDelayInc='0.3' nextDelay='4' nextDelayInc='0.4' nextDelaySpInc='0.5'"
             " waitForEntities='false' waitForProcessing='no' speedLoss='6' overideProbabiltyPool='50'"
             " players='1,2' globalDtInc='0.01' globalDtStart='1.2' globalDtMax='1.5' />"
             "<defaults dt='2' />"
             "<WaveInfo />");
    // The first "defaults" only lived until the second reset it; the global
    // values are not reset.
    const WaveDefaults& d = m_manager.m_defaults[GameMode::CLASSIC];
    // Back to the built-in 10, since the second element names only dt. The same goes for
    // beforeDelay, which returns from 3 to 2.
    EXPECT_EQ(d.waveChance, 10);
    EXPECT_FLOAT_EQ(d.dt, 2.0f);
    EXPECT_FLOAT_EQ(d.beforeDelay, 2.0f);
    EXPECT_TRUE(d.waitForEntities);
    // The reset of players matters for the wave that follows: had '1,2' stayed in force, that wave
    // would not have been listed and the size check below would find one wave instead of two.
    EXPECT_EQ(d.players[0], 0);
    EXPECT_FLOAT_EQ(m_manager.m_globalDtInc[GameMode::CLASSIC], 0.01f);
    EXPECT_FLOAT_EQ(m_manager.m_globalDtStart[GameMode::CLASSIC], 1.2f);
    EXPECT_FLOAT_EQ(m_manager.m_globalDtMax[GameMode::CLASSIC], 1.5f);
    // The global values are kept by mode, so reading the CLASSIC file leaves ZEN at 1.
    EXPECT_FLOAT_EQ(m_manager.m_globalDtMax[GameMode::ZEN], 1.0f);

    ASSERT_EQ(m_manager.m_waves[GameMode::CLASSIC].size(), 2u);
    // This wave stands before both defaults elements, so it shows the built-in values: later
    // elements do not reach back to it.
    const WaveInfo& before = *m_manager.m_waves[GameMode::CLASSIC][0];
    EXPECT_EQ(before.chance, 10);
    EXPECT_FLOAT_EQ(before.dt, 1.0f);
    EXPECT_FLOAT_EQ(before.delay, 2.0f);
    EXPECT_FLOAT_EQ(before.chanceRegrowth, 0.25f);
    EXPECT_EQ(before.overideProbabiltyPool, 100);
    const WaveInfo& after = *m_manager.m_waves[GameMode::CLASSIC][1];
    EXPECT_FLOAT_EQ(after.dt, 2.0f);
    // The index counts the wave elements of the file from 0; defaults elements do not use up a
    // number.
    EXPECT_EQ(after.index, 1);
}

// Every default given here differs from its built-in value, so a field that the wave failed to
// take over would show. The delay pair lands in delay and delayInc, the next-delay group in wait,
// waitInc and waitSpinc.
TEST_F(WaveFileTest, WavesInheritEveryDefault)
{
    ReadMode(GameMode::ZEN,
             "<defaults waveChance='4' waveChanceRegrowth='0.5' criticalChance='2' dt='1.5' dtInc='0.1' dtSpInc='0.2'"
             " beforeDelay='3' beforeDelayInc='0.3' nextDelay='4' nextDelayInc='0.4' nextDelaySpInc='0.5'"
             " waitForEntities='false' waitForProcessing='false' speedLoss='6' overideProbabiltyPool='50' />"
             "<WaveInfo />");
    ASSERT_EQ(m_manager.m_waves[GameMode::ZEN].size(), 1u);
    const WaveInfo& w = *m_manager.m_waves[GameMode::ZEN][0];
    EXPECT_EQ(w.chance, 4);
    EXPECT_FLOAT_EQ(w.chanceRegrowth, 0.5f);
    // Both the wave's own regrowth and the running one start from the default here. They part when
    // the wave has a chanceRegrowth of its own, as in WaveAttributesAndChildren.
    EXPECT_FLOAT_EQ(w.currentRegrowth, 0.5f);
    EXPECT_FLOAT_EQ(w.criticalChance, 2.0f);
    EXPECT_FLOAT_EQ(w.dt, 1.5f);
    EXPECT_FLOAT_EQ(w.dtInc, 0.1f);
    EXPECT_FLOAT_EQ(w.dtSpInc, 0.2f);
    EXPECT_FLOAT_EQ(w.delay, 3.0f);
    EXPECT_FLOAT_EQ(w.delayInc, 0.3f);
    EXPECT_FLOAT_EQ(w.wait, 4.0f);
    EXPECT_FLOAT_EQ(w.waitInc, 0.4f);
    EXPECT_FLOAT_EQ(w.waitSpinc, 0.5f);
    EXPECT_FALSE(w.waitForEntities);
    EXPECT_FALSE(w.waitForProcessing);
    EXPECT_FLOAT_EQ(w.speedLoss, 6.0f);
    EXPECT_EQ(w.overideProbabiltyPool, 50);
}

// The players list is matched exactly: '1,2' sends the following waves and overrides away from
// player 0, while '1, 2' with a blank, '2' alone and an empty list all keep them.
TEST_F(WaveFileTest, PlayersOtherThanExactlyOneTwoLeavePlayerZero)
{
    struct Case {
        const char* players;
        bool keptForPlayer0;
    };
    const Case cases[] = {{"1,2", false}, {"1, 2", true}, {"2", true}, {"", true}};
    for (const Case& c : cases) {
        m_manager.ClearWaveLists();
        // The second defaults element resets players, so the last wave is kept in each case. Only
        // the first wave and the override depend on the list under test.
        ReadMode(GameMode::CASINO,
                 std::string("<defaults players='") + c.players +
                     "' /><WaveInfo /><OverideProbability types='plum' /><defaults /><WaveInfo />");
        // Lists of other players are not kept, but the file's wave index runs on.
        ASSERT_EQ(m_manager.m_waves[GameMode::CASINO].size(), c.keptForPlayer0 ? 2u : 1u) << c.players;
        // For '1,2' the list holds one wave, yet its index is 1, because the skipped wave used up
        // 0. Code that looks up a wave by index must therefore not take it for a position in the
        // list.
        EXPECT_EQ(m_manager.m_waves[GameMode::CASINO].back()->index, 1) << c.players;
        EXPECT_EQ(m_manager.m_overrides[GameMode::CASINO].size(), c.keptForPlayer0 ? 1u : 0u) << c.players;
    }
}

// An end of -2 means open. It remains here because each file has a single wave, so no higher wave
// number is there to close it.
TEST_F(WaveFileTest, WaveNumbersAndTheirEnds)
{
    struct Case {
        int mode;
        const char* attributes;
        std::int32_t waveNo;
        std::int32_t until;
    };
    const Case cases[] = {
        {GameMode::CLASSIC, "", 0, -2},
        {GameMode::ARCADE, "", -1, -2},  // the GameMode::ARCADE file starts at -1
        {GameMode::CLASSIC, "waveNo='-3'", 0, -2},  // and only it keeps negative numbers
        {GameMode::ARCADE, "waveNo='-3'", -3, -2},
        {GameMode::CLASSIC, "waveNo='2' until='7'", 2, 7},
        {GameMode::CLASSIC, "waveNo='2' until='forever'", 2, -2},
        {GameMode::CLASSIC, "waveNo='2' until='1'", 2, -2},  // below waveNo: as not given
        {GameMode::CLASSIC, "until='-5'", 0, -2},
        {GameMode::CLASSIC, "waveNo='4x' until='9 waves'", 4, 9},  // trailing text is ignored
        {GameMode::CLASSIC, "waveNo='x'", 0, -2},
    };
    for (const Case& c : cases) {
        m_manager.ClearWaveLists();
        ReadMode(c.mode, std::string("<WaveInfo ") + c.attributes + " />");
        ASSERT_EQ(m_manager.m_waves[c.mode].size(), 1u) << c.attributes;
        // A number is read from the front of its text: '4x' gives 4, while 'x' has no digits and
        // falls back to the start value of the mode.
        EXPECT_EQ(m_manager.m_waves[c.mode][0]->waveNo, c.waveNo) << c.attributes;
        EXPECT_EQ(m_manager.m_waves[c.mode][0]->until, c.until) << c.attributes;
    }
}

// Ends can be settled only once all waves are read, since the file need not be sorted: wave 0 is
// closed by the 2 that comes four elements later.
TEST_F(WaveFileTest, OpenEndsRunToTheNextHigherWaveNumber)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo waveNo='9' /><WaveInfo waveNo='0' /><WaveInfo waveNo='5' /><WaveInfo waveNo='5' until='3' />"
             "<WaveInfo waveNo='2' until='6' /><WaveInfo waveNo='1000001' />");
    std::vector<std::int32_t> until;
    for (const auto& wave : m_manager.m_waves[GameMode::CLASSIC])
        until.push_back(wave->until);
    // In file order: 9 stays open because 1000001 is not taken as a next number; 0 ends at 2 - 1 =
    // 1; both fives end at 9 - 1 = 8, the second because its end of 3 lies below 5 and counts as
    // not given; 2 keeps its own 6; and 1000001 has nothing above it.
    EXPECT_EQ(until, (std::vector<std::int32_t>{-2, 1, 8, 8, 6, -2}));
}

// A negative chance is treated as missing and gives 10, but 0 is a real value and is kept. For the
// games range, 'games' sets both ends, gamesMin and gamesMax take precedence over it, and a single
// end given alone is used for both. Without any of them the range is -1 to -1.
TEST_F(WaveFileTest, ChanceAndGames)
{
    struct Case {
        const char* attributes;
        std::int32_t chance;
        std::int32_t gamesMin;
        std::int32_t gamesMax;
    };
    const Case cases[] = {
        {"", 10, -1, -1},
        {"chance='-4'", 10, -1, -1},
        {"chance='0'", 0, -1, -1},
        {"games='3'", 10, 3, 3},
        {"games='3' gamesMin='2' gamesMax='6'", 10, 2, 6},
        {"gamesMax='5'", 10, 5, 5},
        {"gamesMin='4'", 10, 4, 4},
    };
    for (const Case& c : cases) {
        const WaveInfo& wave = OnlyWave(std::string("<WaveInfo ") + c.attributes + " />");
        EXPECT_EQ(wave.chance, c.chance) << c.attributes;
        EXPECT_EQ(wave.gamesMin, c.gamesMin) << c.attributes;
        EXPECT_EQ(wave.gamesMax, c.gamesMax) << c.attributes;
    }
}

// Gives one wave all its child elements at once, with values unlike the defaults, so that a value
// read into the wrong field is noticed.
TEST_F(WaveFileTest, WaveAttributesAndChildren)
{
    const WaveInfo& w =
        OnlyWave("<WaveInfo overideProbabiltyPool='40' criticalChance='3.5' chanceRegrowth='0.75'>"
                 "<coin_chances><coin_chance min='2' max='4' chance='30' /><coin_chance /></coin_chances>"
                 "<Wave_dt dt='1.2' inc='0.1' spinc='0.05' />"
                 "<NextWaveDelay wait='0' waitSpinc='0.2' speedLoss='2' delay='1.5' inc='0.25'"
                 " waitForEntities='false' waitForProcessing='true' />"
                 "<ChooseFrom types='plum, mango ,, banana' />"
                 "</WaveInfo>");
    EXPECT_EQ(w.overideProbabiltyPool, 40);
    EXPECT_FLOAT_EQ(w.criticalChance, 3.5f);
    EXPECT_FLOAT_EQ(w.chanceRegrowth, 0.75f);
    EXPECT_FLOAT_EQ(w.currentRegrowth, 0.25f);  // the defaults' value until a game starts
    // The table is a pointer that stays null for waves without coin_chances, so it must be tested
    // before use.
    ASSERT_NE(w.coinChances, nullptr);
    ASSERT_EQ(w.coinChances->count, 2);
    EXPECT_EQ(w.coinChances->entries[0].min, 2);
    EXPECT_EQ(w.coinChances->entries[0].max, 4);
    EXPECT_EQ(w.coinChances->entries[0].chance, 30);
    // A coin_chance without attributes still counts as an entry, with a range of 1 to 1 and a
    // chance of 100.
    EXPECT_EQ(w.coinChances->entries[1].min, 1);
    EXPECT_EQ(w.coinChances->entries[1].max, 1);
    EXPECT_EQ(w.coinChances->entries[1].chance, 100);
    EXPECT_FLOAT_EQ(w.dt, 1.2f);
    EXPECT_FLOAT_EQ(w.dtInc, 0.1f);
    EXPECT_FLOAT_EQ(w.dtSpInc, 0.05f);
    // A wait of 0 is given explicitly and replaces the default wait. The delay of 1.5 in the same
    // element is kept beside it.
    EXPECT_FLOAT_EQ(w.wait, 0.0f);
    EXPECT_FLOAT_EQ(w.waitSpinc, 0.2f);
    EXPECT_FLOAT_EQ(w.speedLoss, 2.0f);
    EXPECT_FLOAT_EQ(w.delay, 1.5f);
    EXPECT_FLOAT_EQ(w.delayInc, 0.25f);
    EXPECT_FALSE(w.waitForEntities);
    EXPECT_TRUE(w.waitForProcessing);
    // The list is split at commas. The blank after a comma goes, the one before a comma stays in
    // "mango ", and the empty piece between two commas adds no name, so the count is 3.
    EXPECT_EQ(w.chooseFrom, (std::vector<std::string>{"plum", "mango ", "banana"}));
    EXPECT_EQ(w.chooseFromCount, 3);
}

// The mere presence of a NextWaveDelay element changes the wave: it puts waitForEntities back to
// true even where the defaults say false. A wait clears the inherited delay and its increment.
TEST_F(WaveFileTest, NextWaveDelayRules)
{
    const std::string defaults = "<defaults beforeDelay='3' beforeDelayInc='0.5' waitForEntities='false' />";
    struct Case {
        const char* element;
        float delay;
        float delayInc;
        bool waitForEntities;
    };
    // In the third case the 3 and 0.5 of the defaults are cleared by the wait, then delay='1' is
    // applied. The delay ends as 1 and the increment stays 0, so the clearing has to come before
    // the delay is read.
    const Case cases[] = {
        {"", 3.0f, 0.5f, false},  // no element: the defaults
        {"<NextWaveDelay wait='2' />", 0.0f, 0.0f, true},  // waiting clears the delay
        {"<NextWaveDelay wait='2' delay='1' />", 1.0f, 0.0f, true},
        {"<NextWaveDelay />", 3.0f, 0.5f, true},
        {"<NextWaveDelay waitForEntities='False' />", 3.0f, 0.5f, true},  // only "false" is false
    };
    for (const Case& c : cases) {
        m_manager.ClearWaveLists();
        ReadMode(GameMode::CLASSIC, defaults + "<WaveInfo>" + c.element + "</WaveInfo>");
        ASSERT_EQ(m_manager.m_waves[GameMode::CLASSIC].size(), 1u);
        const WaveInfo& w = *m_manager.m_waves[GameMode::CLASSIC][0];
        EXPECT_FLOAT_EQ(w.delay, c.delay) << c.element;
        EXPECT_FLOAT_EQ(w.delayInc, c.delayInc) << c.element;
        EXPECT_EQ(w.waitForEntities, c.waitForEntities) << c.element;
    }
}

// The first spawn names only its type and so shows the built-in values; the second sets each
// attribute to something else.
TEST_F(WaveFileTest, SpawnDefaultsAndEveryAttribute)
{
    const Spawn& d = OnlySpawn("<Spawn type='apple' />");
    EXPECT_FLOAT_EQ(d.dt, 1.0f);
    EXPECT_TRUE(d.gravity.Equals({0.0f, -1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(d.velXscale, 1.0f);
    EXPECT_FLOAT_EQ(d.velYscale, 1.0f);
    EXPECT_FLOAT_EQ(d.horizmin, -1.0f);
    EXPECT_FLOAT_EQ(d.horizmax, 1.0f);
    EXPECT_EQ(d.placement, SpawnPlacement::Bottom);
    EXPECT_FLOAT_EQ(d.max, 0.0f);
    EXPECT_FALSE(d.mirror);
    ASSERT_NE(d.typeIds, nullptr);
    // As read, there is one id for each type name, and each is -1.
    EXPECT_EQ(*d.typeIds, std::vector<std::int32_t>{-1});

    // This call clears the wave lists, and the spawn behind d goes with them, so all checks on d
    // have to stand above it.
    const Spawn& s =
        OnlySpawn("<Spawn type='bomb,plum' min='1' max='3' mininc='0.1' maxinc='0.2' delay='0.5' delayinc='0.05'"
                  " horizmin='-0.5' horizmax='0.25' velscale='0.8' velYscale='0.6' dt='1.5' gravity='0,-1.1,0'"
                  " placement='left_right' mirror='true' />");
    EXPECT_EQ(s.types, (std::vector<std::string>{"bomb", "plum"}));
    EXPECT_EQ(s.typeCount, 2);
    // The ids run parallel to types, with a place for "bomb" as well as for the fruit.
    EXPECT_EQ(*s.typeIds, (std::vector<std::int32_t>{-1, -1}));
    EXPECT_FLOAT_EQ(s.min, 1.0f);
    EXPECT_FLOAT_EQ(s.max, 3.0f);
    EXPECT_FLOAT_EQ(s.minInc, 0.1f);
    EXPECT_FLOAT_EQ(s.maxInc, 0.2f);
    EXPECT_FLOAT_EQ(s.delay, 0.5f);
    EXPECT_FLOAT_EQ(s.delayInc, 0.05f);
    EXPECT_FLOAT_EQ(s.horizmin, -0.5f);
    EXPECT_FLOAT_EQ(s.horizmax, 0.25f);
    // velscale sets both scales to 0.8, then velYscale replaces the vertical one with 0.6.
    EXPECT_FLOAT_EQ(s.velXscale, 0.8f);
    EXPECT_FLOAT_EQ(s.velYscale, 0.6f);
    EXPECT_FLOAT_EQ(s.dt, 1.5f);
    EXPECT_TRUE(s.gravity.Equals({0.0f, -1.1f, 0.0f}));
    EXPECT_EQ(s.placement, SpawnPlacement::LeftRight);
    EXPECT_TRUE(s.mirror);
}

// Covers the splitting of type names, then calls ParsePlacement directly, because a null text,
// meaning no attribute, is one of its valid inputs.
TEST_F(WaveFileTest, SpawnTypeListsAndPlacements)
{
    // A blank after a comma is dropped, one before a comma stays in the name.
    const Spawn& list = OnlySpawn("<Spawn type='apple, banana ,plum' />");
    EXPECT_EQ(list.types, (std::vector<std::string>{"apple", "banana ", "plum"}));
    EXPECT_EQ(list.typeCount, 3);

    struct Case {
        const char* placement;
        SpawnPlacement expected;
    };
    // Upper and lower case are equal, but the whole text has to match: "TOP " with its trailing
    // blank is unknown and falls to Bottom like "middle".
    const Case cases[] = {
        {nullptr, SpawnPlacement::Bottom},  {"", SpawnPlacement::Bottom},     {"TOP", SpawnPlacement::Top},
        {"left", SpawnPlacement::Left},     {"Right", SpawnPlacement::Right}, {"LEFT_RIGHT", SpawnPlacement::LeftRight},
        {"middle", SpawnPlacement::Bottom}, {"TOP ", SpawnPlacement::Bottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePlacement(c.placement), c.expected) << (c.placement ? c.placement : "(null)");
}

// A number that cannot be read, is not finite or does not fit leaves the default in place, so no
// NaN or infinity gets into a spawn's speeds.
TEST_F(WaveFileTest, SpawnScaleAndUnreadableValues)
{
    struct Case {
        const char* attributes;
        float velXscale;
        float velYscale;
        float min;
        Vector3 gravity;
    };
    // A number may have blanks before it and text after it: ' 2.5 fruit' gives 2.5. Gravity may
    // leave out its last part, but one part out of range rejects the whole vector: '1e300,0,0'
    // yields y = -1, not the 0 it names.
    const Case cases[] = {
        {"velscale='0.5'", 0.5f, 0.5f, 0.0f, {0, -1, 0}},
        {"velXscale='2' velscale='0.5'", 2.0f, 0.5f, 0.0f, {0, -1, 0}},  // read after velscale
        {"min='abc' velscale='nan'", 1.0f, 1.0f, 0.0f, {0, -1, 0}},
        {"min='1e400' velscale='inf'", 1.0f, 1.0f, 0.0f, {0, -1, 0}},
        {"min=' 2.5 fruit'", 1.0f, 1.0f, 2.5f, {0, -1, 0}},
        {"gravity=''", 1.0f, 1.0f, 0.0f, {0, -1, 0}},
        {"gravity='0,-2'", 1.0f, 1.0f, 0.0f, {0, -2, 0}},
        {"gravity='1e300,0,0'", 1.0f, 1.0f, 0.0f, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        const Spawn& s = OnlySpawn(std::string("<Spawn type='plum' ") + c.attributes + " />");
        EXPECT_FLOAT_EQ(s.velXscale, c.velXscale) << c.attributes;
        EXPECT_FLOAT_EQ(s.velYscale, c.velYscale) << c.attributes;
        EXPECT_FLOAT_EQ(s.min, c.min) << c.attributes;
        EXPECT_TRUE(s.gravity.Equals(c.gravity)) << c.attributes;
    }
}

// A spawn without a usable type name could throw nothing, so it is left out of the list, and
// spawnCount and spawns.size() have to agree afterwards.
TEST_F(WaveFileTest, SpawnsWithoutTypesAreDroppedAndTheRestCounted)
{
    const WaveInfo& w = OnlyWave("<WaveInfo>"
                                 "<Spawn type='plum' min='1' max='2' />"  // (1 + 2) / 2 = 1.5 -> 1
                                 "<Spawn min='5' max='5' />"  // no types: dropped
                                 "<spawn type='mango' min='4' max='4' />"  // counted but not read, so no types either
                                 "<Wave_dt />"
                                 "<Spawn type=', ,' />"
                                 "<Spawn type='bomb' min='2' max='3' />"  // 2.5 + 1 -> 3
                                 "</WaveInfo>");
    ASSERT_EQ(w.spawnCount, 2);
    ASSERT_EQ(w.spawns.size(), 2u);
    EXPECT_EQ(w.spawns[0].types, std::vector<std::string>{"plum"});
    EXPECT_EQ(w.spawns[1].types, std::vector<std::string>{"bomb"});
    // The total is cut to a whole number after each spawn: 0 + 1.5 gives 1, then 1 + 2.5 gives 3.
    // Adding first and cutting once would give 4.
    EXPECT_EQ(w.expectedCount, 3);

    // Parse looks at the element's tag before it fills anything in: for a foreign tag it returns
    // false and the target's typeIds is still null.
    TiXmlElement notASpawn("Throw");
    Spawn untouched;
    EXPECT_FALSE(Spawn::Parse(notASpawn, untouched));
    EXPECT_EQ(untouched.typeIds, nullptr);
}

// CopyFrom shares the id list instead of duplicating it, and sharedIds marks the copy. Mirror is
// deliberately checked as false here: it is not carried over, though max is.
TEST_F(WaveFileTest, SpawnCopiesShareTypeIds)
{
    const Spawn& source = OnlySpawn("<Spawn type='plum,bomb' max='4' mirror='true' />");
    Spawn copy;
    Spawn::CopyFrom(copy, source);
    EXPECT_TRUE(copy.sharedIds);
    EXPECT_FALSE(copy.mirror);
    EXPECT_FLOAT_EQ(copy.max, 4.0f);
    EXPECT_EQ(copy.typeIds, source.typeIds);
    (*copy.typeIds)[1] = -2;
    // The write through the copy shows up in the source, so changing an id in either spawn changes
    // it for both.
    EXPECT_EQ((*source.typeIds)[1], -2);
}

// Three overrides go in and two come out: the second has no types and is dropped. The first checks
// each attribute, the last the limit on type names.
TEST_F(WaveFileTest, OverridesReadCapAndDrop)
{
    std::string many;
    // Makes "t0,t1,...,t24,", which is 25 names and a trailing comma.
    for (int i = 0; i < 25; ++i)
        many += "t" + std::to_string(i) + ",";
    ReadMode(GameMode::ARCADE,
             "<OverideProbability percentageChance='8' waveCount='3' types='banana, plum' perWave='1'"
             " disableWhenPowered='0.5' numWaves='4'>"
             "<PowerAllowance allowPercentage='100' /><PowerAllowance /><PowerAllowance allowPercentage='20' />"
             "</OverideProbability>"
             "<OverideProbability percentageChance='5' />"
             "<OverideProbability types='" +
                 many + "' />");
    ASSERT_EQ(m_manager.m_overrides[GameMode::ARCADE].size(), 2u);
    const OverideProbability& o = m_manager.m_overrides[GameMode::ARCADE][0];
    EXPECT_EQ(o.percentageChance, 8);
    EXPECT_EQ(o.waveCount, 3);
    EXPECT_EQ(o.types, (std::vector<std::string>{"banana", "plum"}));
    EXPECT_EQ(o.typeCount, 2);
    EXPECT_EQ(o.perWave, 1);
    EXPECT_FLOAT_EQ(o.disableWhenPowered, 0.5f);
    EXPECT_EQ(o.numWaves, 4);
    // An allowance without a percentage counts as 0 and keeps its place, so the positions in this
    // list match the order of the elements.
    EXPECT_EQ(o.allowances, (std::vector<std::int32_t>{100, 0, 20}));
    for (std::int32_t id : o.typeIds)
        EXPECT_EQ(id, -1);

    const OverideProbability& capped = m_manager.m_overrides[GameMode::ARCADE][1];
    // The first 20 names are kept and t20 to t24 are ignored; the override itself stays in use.
    EXPECT_EQ(capped.typeCount, 20);
    EXPECT_EQ(capped.types.back(), "t19");
    // These are the values for attributes not given. An override with numWaves at -1 is not
    // temporary: it outlives the choices that use up a counted one.
    EXPECT_EQ(capped.waveCount, -1000000);
    EXPECT_EQ(capped.numWaves, -1);
}

// A coin_chances element outside any wave belongs to the mode, and an unknown element is passed
// over without ending the read.
TEST_F(WaveFileTest, ModeCoinChancesAndOtherElements)
{
    ReadMode(GameMode::CASINO,
             "<coin_chances><coin_chance min='2' /></coin_chances><unknown /><WaveInfo />"
             "<coin_chances><coin_chance max='7' /><coin_chance chance='5' /></coin_chances>");
    EXPECT_EQ(m_manager.m_waves[GameMode::CASINO].size(), 1u);
    // The mode's table is not copied into its waves; null tells that this wave has none of its
    // own.
    EXPECT_EQ(m_manager.m_waves[GameMode::CASINO][0]->coinChances, nullptr);
    // The second table replaces the first. Joined together they would hold three entries, and
    // entry 0 would have min 2.
    ASSERT_EQ(m_manager.m_coinChances[GameMode::CASINO].count, 2);
    EXPECT_EQ(m_manager.m_coinChances[GameMode::CASINO].entries[0].max, 7);
    EXPECT_EQ(m_manager.m_coinChances[GameMode::CASINO].entries[1].chance, 5);
}

// Bypasses ReadMode, which would add the root element and stop at a parse error. An empty document
// and one with another root both have to leave the lists as they were, also when an XML
// declaration comes first.
TEST_F(WaveFileTest, DocumentsWithoutTheRootGiveNoWaves)
{
    const char* texts[] = {"", "<waves><WaveInfo /></waves>", "<?xml version='1.0' ?><other />"};
    for (const char* text : texts) {
        TiXmlDocument document;
        document.Parse(text);
        m_manager.ReadWaveFile(GameMode::CLASSIC, document);
        EXPECT_TRUE(m_manager.m_waves[GameMode::CLASSIC].empty()) << text;
    }
}

// Reads the other kind of file, with chances that are added up so that one draw below total can
// pick an entry.
TEST_F(WaveFileTest, GlobalProbabilities)
{
    TiXmlDocument document;
    document.Parse("<probabilityFile>"
                   "<globalProbability name='Force_Plum' mode='CLASSIC, ZEN' minWait='3' maxWait='5'>"
                   "<fruit type='plum' chance='30' /><fruit /><fruit type='mango' chance='x' />"
                   "</globalProbability>"
                   "<other />"
                   "<globalProbability />"
                   "</probabilityFile>");
    m_manager.ReadGlobalProbabilities(document);
    ASSERT_EQ(m_manager.m_globalProbabilities.size(), 2u);
    const GlobalProbabilityOveride& g = *m_manager.m_globalProbabilities[0];
    EXPECT_EQ(g.name, "Force_Plum");
    // The hash is the same whether it is made from "Force_Plum" or "force_plum", so lookups do not
    // depend on the case used in the file.
    EXPECT_EQ(g.nameHash, HashNameLower("force_plum"));
    // 9 is 8 + 1: two bits for the two modes named, with the blank after the comma ignored.
    EXPECT_EQ(g.modeMask, 9);
    EXPECT_EQ(g.minWait, 3);
    EXPECT_EQ(g.maxWait, 5);
    ASSERT_EQ(g.entries.size(), 3u);
    EXPECT_EQ(g.entries[1].type, "");
    std::vector<std::int32_t> cumulative;
    for (const FruitChance& entry : g.entries)
        cumulative.push_back(entry.cumulative);
    // The entry without a chance and the one with the unreadable 'x' both count as 100: 30, 30 +
    // 100 = 130, 130 + 100 = 230. The last sum is also the total.
    EXPECT_EQ(cumulative, (std::vector<std::int32_t>{30, 130, 230}));
    EXPECT_EQ(g.total, 230);

    const GlobalProbabilityOveride& bare = *m_manager.m_globalProbabilities[1];
    // With no mode given, all bits are set, so a test against any mode's bit succeeds. The total
    // is 0 without entries, so a draw has nothing to pick from.
    EXPECT_EQ(bare.modeMask, -1);
    EXPECT_EQ(bare.total, 0);
    EXPECT_EQ(bare.name, "");
}

// Each chance alone is the largest 32-bit value, so a plain signed sum would overflow, which is
// undefined in C++. The total has to stop at the maximum instead.
TEST_F(WaveFileTest, HostileChancesDoNotOverflowTheTotal)
{
    TiXmlDocument document;
    document.Parse("<probabilityFile><globalProbability>"
                   "<fruit chance='2147483647' /><fruit chance='2147483647' />"
                   "</globalProbability></probabilityFile>");
    m_manager.ReadGlobalProbabilities(document);
    ASSERT_EQ(m_manager.m_globalProbabilities.size(), 1u);
    EXPECT_EQ(m_manager.m_globalProbabilities[0]->total, 2147483647);
}

// Load has to bring the manager to its starting state even when no file can be opened.
TEST_F(WaveFileTest, LoadWithoutFilesSetsTheManagerUpWithNoWaves)
{
    // Unmounting first makes sure that no file is found. The three values after it are set away
    // from their defaults, so that the checks below prove Load puts them back.
    FileSystemList::UnmountAll();
    m_manager.m_globalDtStart[GameMode::ZEN] = 3.0f;
    m_manager.m_holdSpawning = true;
    m_manager.m_timeScale = 2.0f;
    m_manager.Load();
    for (const auto& list : m_manager.m_waves)
        EXPECT_TRUE(list.empty());
    EXPECT_TRUE(m_manager.m_globalProbabilities.empty());
    EXPECT_FLOAT_EQ(m_manager.m_globalDtStart[GameMode::ZEN], 1.0f);
    EXPECT_FALSE(m_manager.m_holdSpawning);
    EXPECT_FLOAT_EQ(m_manager.m_timeScale, 1.0f);
    // NextFloat(10) adds something from 0 up to, but not including, 10, which gives the range 10
    // to 20.
    EXPECT_GE(m_manager.m_blitzSpawnTime, 10.0f);
    EXPECT_LT(m_manager.m_blitzSpawnTime, 20.0f);
    // The power timer is the first draw of the wave generator.
    GameRandom expected(GameRandom::kDefaultSeed);
    EXPECT_FLOAT_EQ(m_manager.m_blitzSpawnTime, 10.0f + expected.NextFloat(10.0f));
}

// Clearing destroys the waves, and m_currentWave points into the list without owning anything. It
// has to become null in the same call, or the next use would read freed memory.
TEST_F(WaveFileTest, ClearWaveListsForgetsTheFiles)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo /><OverideProbability types='plum' /><coin_chances><coin_chance /></coin_chances>");
    m_manager.m_currentWave = m_manager.m_waves[GameMode::CLASSIC][0].get();
    m_manager.ClearWaveLists();
    EXPECT_TRUE(m_manager.m_waves[GameMode::CLASSIC].empty());
    EXPECT_TRUE(m_manager.m_overrides[GameMode::CLASSIC].empty());
    EXPECT_EQ(m_manager.m_coinChances[GameMode::CLASSIC].count, 0);
    EXPECT_EQ(m_manager.m_currentWave, nullptr);
}

}  // namespace
