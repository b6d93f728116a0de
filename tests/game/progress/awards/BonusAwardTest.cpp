/*
 * Checks how a run's statistics are turned into bonus awards. The matching rules of single awards
 * and types are tried on values built in code, while the manager is fed small XML files written to
 * a temporary folder. The fixture points g_globals at its own save record, so the score comes from
 * g_globals and the other statistics from that record. Tests of the manager call LoadAwards first,
 * then Evaluate or AddComboBonus, and read the outcome from the manager, the line target or the
 * save record.
 */
#include "game/progress/awards/BonusAwardManager.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::uint32_t H(const char* name) { return HashNameLower(name); }

// The default maximum equals the one an award from the file keeps when it names none, so
// AwardOf(points) alone matches any ordinary sum from 0 up.
BonusAward AwardOf(std::int32_t points, std::int32_t min = 0, std::int32_t max = 10000000)
{
    BonusAward award;
    award.m_points = points;
    award.m_min = min;
    award.m_max = max;
    return award;
}

// A type summing the running score alone.
BonusType ScoreType(std::vector<BonusAward> awards)
{
    BonusType type;
    // The 0 only makes the key known to the type; Refresh brings in the current score.
    type.m_stats[H("score")] = 0;
    type.m_awards = std::move(awards);
    return type;
}

// Keeps the lines handed out by Evaluate as three parallel lists: index i in each belongs to the
// same line, so a test can check order as well as content.
struct Lines : BonusLineTarget {
    void AddBonusLine(const char* text, std::uint32_t argb, const Brimsel::SmartPtr<Brimsel::Texture>&,
                      std::int32_t award) override
    {
        texts.push_back(text);
        colours.push_back(argb);
        points.push_back(award);
    }
    std::vector<std::string> texts;
    std::vector<std::uint32_t> colours;
    std::vector<std::int32_t> points;
};

class BonusAwardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing comes first so that the two values set below survive it.
        ClearGameGlobals();
        g_globals.saveData = &save;
        g_globals.gameMode = GameModes::ARCADE;
    }
    void TearDown() override
    {
        ClearGameGlobals();
        // The shared instance outlives each test, unlike the fixture's own manager, so its earned
        // list is emptied here.
        BonusAwardManager::GetInstance()->ClearEarned();
    }

    // The hash comes from the same H as the keys of m_stats and of the bounds, which is how a rule
    // finds its value.
    void SetStat(const char* name, std::int32_t value) { save.AddStat(name, H(name), value, false, false); }

    void LoadAwards(const std::string& text)
    {
        // Each call overwrites the file, so one test can load several award lists in turn into the
        // same manager.
        WriteBytes(folder / BonusAwardManager::kFileName, text);
        manager.Load();
    }

    SaveData save;
    BonusAwardManager manager;
    // The tests write their XML as plain text, so scrambling is off for the fixture's whole life.
    ScopedXmlScrambling plain{false};
    TempFolder folder;
    // Declared after the folder because it is built from its path; it is also destroyed before it.
    MountedFolder mounted{folder.Path()};
};

}  // namespace

TEST_F(BonusAwardTest, TheBestMatchingAwardOfATypeIsChosen)
{
    BonusType type = ScoreType({AwardOf(10, 5), AwardOf(20, 50)});
    // A score of 60 reaches both minimums, 5 and 50, and the 20 point award wins; 30 reaches only
    // the first; 4 reaches neither, so FindBest returns null and the row expects 0.
    const struct {
        std::int32_t score;
        std::int32_t points;
    } cases[] = {{60, 20}, {30, 10}, {4, 0}};
    for (const auto& c : cases) {
        g_globals.score = c.score;
        const BonusAward* best = type.FindBest();
        EXPECT_EQ(best ? best->m_points : 0, c.points) << c.score;
    }
}

TEST_F(BonusAwardTest, RulesOverTheSumAndTheStatistics)
{
    BonusType type;
    type.m_stats = {{H("bombs_hit"), 0}, {H("dropped"), 0}};
    SetStat("bombs_hit", 3);
    SetStat("dropped", 3);

    // Minimum and maximum are both 0, so only a sum of exactly 0 matches.
    BonusAward equalsZero = AwardOf(5, 0, 0);
    BonusAward multipleOfThree = AwardOf(5);
    // The step is 4: a sum of 6 leaves 2 over and fails, while a sum of 0 leaves nothing over and
    // passes.
    multipleOfThree.m_multiple = 4;
    BonusAward bounded = AwardOf(5);
    // bombs_hit is 3 and meets its minimum of 2, so the failure must come from the other bound;
    // one broken bound is enough to reject the award.
    bounded.m_minByStat[H("bombs_hit")] = 2;
    bounded.m_maxByStat[H("dropped")] = 2;
    BonusAward equal = AwardOf(5);
    equal.m_valuesEqual = {H("bombs_hit"), H("dropped")};
    BonusAward equalToAStranger = AwardOf(5);
    // The type does not sum kiwi, so there is no value equal to the 3 of bombs_hit.
    equalToAStranger.m_valuesEqual = {H("bombs_hit"), H("kiwi")};
    BonusAward zeroPoints = AwardOf(0);

    // Refresh has to run before Matches: it takes in the current statistics and returns their sum,
    // here 3 + 3.
    const std::int32_t sum = type.Refresh();
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(equalsZero.Matches(sum, type), 0);
    EXPECT_EQ(multipleOfThree.Matches(sum, type), 0);
    EXPECT_EQ(bounded.Matches(sum, type), 0);  // dropped above its bound
    EXPECT_EQ(equal.Matches(sum, type), 5);
    EXPECT_EQ(equalToAStranger.Matches(sum, type), 0);
    // The sum is within range, but Matches answers with the points, so an award of 0 points looks
    // the same as no match.
    EXPECT_EQ(zeroPoints.Matches(sum, type), 0);

    // With the statistics gone both values count as 0, which turns the first two results round.
    save.ClearPrimaryStats();
    const std::int32_t none = type.Refresh();
    EXPECT_EQ(equalsZero.Matches(none, type), 5);
    EXPECT_EQ(multipleOfThree.Matches(none, type), 5);  // 0 is a multiple
    EXPECT_EQ(equal.Matches(none, type), 0);  // equal, but not above 0
}

TEST_F(BonusAwardTest, TextsAreFilledSafelyAndCappedWhole)
{
    BonusType type = ScoreType({});
    g_globals.score = 12;
    BonusAward award = AwardOf(5);
    award.m_format = "%d points %s%n";
    // Called for its side effect: a match fills m_text from the format and the sum.
    award.Matches(type.Refresh(), type);
    // Only %d is replaced; %s and %n come out as written, as there is no argument behind them.
    EXPECT_EQ(award.m_text, "12 points %s%n");
    award.m_format = std::string(60, 'a') + "%d\xC3\xA9";  // 60 + 2 digits + the 2 bytes of é
    award.Matches(type.Refresh(), type);
    // The filled text would take 64 bytes. The two-byte character is dropped as a whole, leaving
    // 62, instead of being cut into half a UTF-8 sequence.
    EXPECT_EQ(award.m_text, std::string(60, 'a') + "12");
}

TEST_F(BonusAwardTest, TheThreeHighestAwardsAreShownInAscendingPoints)
{
    // Four types with one award each, all matching, so one more is earned than can be shown. The
    // repeated total shows that types over the same statistic count separately.
    LoadAwards(R"(<bonusAwardsFile>
        <bonusType total="score"><bonus points="5">no_such_key</bonus></bonusType>
        <bonusType total="score"><bonus points="10"/></bonusType>
        <bonusType total="score"><bonus points="10"/></bonusType>
        <bonusType total="score"><bonus points="20"/></bonusType></bonusAwardsFile>)");
    // A fixed seed makes whatever Evaluate draws from GlobalRandom the same on each run.
    GlobalRandom.Seed(7);
    Lines lines;
    manager.Evaluate(&lines);
    // Of 5, 10, 10 and 20 the lowest drops out, and the rest arrive smallest first.
    EXPECT_EQ(lines.points, (std::vector<std::int32_t>{10, 10, 20}));
    EXPECT_EQ(lines.colours, (std::vector<std::uint32_t>{0xffad7e00u, 0xffa00505u, 0xff015c95u}));
    EXPECT_EQ(manager.GetEarned().size(), 3u);
    manager.ClearEarned();
    EXPECT_TRUE(manager.GetEarned().empty());
    // The line target is optional: without one the awards are still earned.
    manager.Evaluate(nullptr);
    EXPECT_EQ(manager.GetEarned().size(), 3u);
}

TEST_F(BonusAwardTest, TheFileGivesEveryRuleAndTheComboBonuses)
{
    // The stray spaces and the empty entry in the first total are there on purpose: the list must
    // still give two names.
    LoadAwards(R"(<bonusAwardsFile>
        <bonusType total=" bombs_hit,, dropped" texture="bonus_bombs">
          <bonus equals="0" points="15" min-bombs_hit="1" max-dropped="4" valuesEqual="bombs_hit, dropped">missing_key</bonus>
          <bonus min="3" max="9" multiple="3" achievement="bomb_dodger"/>
          <bonus achievement="steady_hand" points="7" equals="-1"/>
        </bonusType>
        <combo bonus="10"/><combo/><combo bonus="50"/></bonusAwardsFile>)");
    ASSERT_EQ(manager.GetTypes().size(), 1u);
    const BonusType& type = manager.GetTypes()[0];
    EXPECT_EQ(type.m_stats.size(), 2u);
    EXPECT_TRUE(type.m_stats.count(H("dropped")));
    // One award with an achievement is enough to set this for the type; the first award here has
    // none.
    EXPECT_TRUE(type.m_hasAchievement);
    ASSERT_EQ(type.m_awards.size(), 3u);
    const BonusAward& first = type.m_awards[0];
    // equals="0" sets both ends of the range.
    EXPECT_EQ(first.m_min, 0);
    EXPECT_EQ(first.m_max, 0);
    EXPECT_EQ(first.m_points, 15);
    EXPECT_EQ(first.m_minByStat.at(H("bombs_hit")), 1);
    EXPECT_EQ(first.m_maxByStat.at(H("dropped")), 4);
    EXPECT_EQ(first.m_valuesEqual, (std::vector<std::uint32_t>{H("bombs_hit"), H("dropped")}));
    // A text key without an entry in the string tables gives this placeholder, not an empty
    // format.
    EXPECT_EQ(first.m_format, "STRING NOT FOUND");
    EXPECT_EQ(type.m_awards[1].m_points, -1);  // an achievement alone
    EXPECT_EQ(type.m_awards[1].m_multiple, 3);
    EXPECT_EQ(type.m_awards[1].m_achievementHash, H("bomb_dodger"));
    EXPECT_EQ(type.m_awards[2].m_points, 7);
    EXPECT_EQ(type.m_awards[2].m_max, 10000000);  // a negative equals sets nothing
    // A combo without a bonus repeats the one before it, so the second entry is 10 again.
    EXPECT_EQ(manager.GetComboBonuses(), (std::vector<std::int32_t>{10, 10, 50}));
}

TEST_F(BonusAwardTest, ComboBonusesAddUpAndTheBestComboRises)
{
    LoadAwards(R"(<bonusAwardsFile><combo bonus="10"/><combo bonus="20"/><combo bonus="50"/></bonusAwardsFile>)");
    // The list starts at a combo of 3: 3 earns the first bonus, 4 the second, and 7, past the end,
    // the last. The total goes 10, then 10 + 50, then 60 + 20.
    manager.AddComboBonus(3);
    EXPECT_EQ(save.GetStatByName("combo_bonus"), 10);
    manager.AddComboBonus(7);
    EXPECT_EQ(save.GetStatByName("combo_bonus"), 60);
    manager.AddComboBonus(4);
    EXPECT_EQ(save.GetStatByName("combo_bonus"), 80);
    // The later combo of 4 does not lower the best one.
    EXPECT_EQ(save.GetStatByName("best_combo"), 7);
    EXPECT_TRUE(save.secondaryStats.empty());

    // Loading replaces the bonus list, so with no combo entries a combo of 5 adds nothing to the
    // 80.
    LoadAwards("<bonusAwardsFile/>");
    manager.AddComboBonus(5);
    EXPECT_EQ(save.GetStatByName("combo_bonus"), 80);
}

TEST_F(BonusAwardTest, AMissingOrMalformedFileEarnsNothing)
{
    // An empty file, XML that breaks off, and well-formed XML under another root element.
    for (const char* text : {"", "<bonusAwardsFile><bonusType>", "<other><bonusType total=\"score\"/></other>"}) {
        LoadAwards(text);
        EXPECT_TRUE(manager.GetTypes().empty()) << text;
        manager.Evaluate(nullptr);
        EXPECT_TRUE(manager.GetEarned().empty());
    }
}
