// The two timed modes of the mode choice played as a player plays them,
// through fingers on the touch screen only: an ARCADE round cut until its
// clock runs out, its bonus board counting up and paying out, the results
// with the award rows, a retry and a quit; and a ZEN round cut in combos to
// its end, its results showing the best combo, and back to the title. The
// scores are then looked for where the game keeps them.
#include "tests/game/app/WholeGameSteps.h"

#include "engine/core/NameHash.h"
#include "game/hud/TimeControl.h"
#include "game/menus/gameover/BonusScreen.h"
#include "game/menus/gameover/FruitFactControl.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/progress/awards/BonusAwardManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/scores/BestScore.h"
#include "game/progress/scores/HighScoreTable.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// What a timed round gave: the cuts that scored, the power-ups set off and
// the clock as the round began.
struct TimedRound {
    int cuts = 0;
    int powerUps = 0;
    float clockAtStart = 0.0f;
    int framesPlayed = 0;
};

// What was seen of the ARCADE bonus board from its first frame to its last.
struct BonusShow {
    std::vector<std::int32_t> points;  // of each award, as it was added
    std::vector<bool> countedUp;  // the award showed a value between 0 and its points
    std::vector<bool> settled;  // and then its full points
    std::int32_t bonusTotal = 0;
    std::int32_t bestShownTotal = 0;
    int scoreBefore = 0;
    std::int64_t listedAtStart = -1;  // the mode's own score list after the first frame
    int mostStars = 0;
    int mostConfetti = 0;
    float firstClock = 0.0f;
    float lastClock = 0.0f;
};

class WholeGameModes : public WholeGameSteps {
protected:
    // Cuts fruit, up to `most` a stroke, until the round's clock ends it.
    AssertionResult PlayUntilTimeUp(std::size_t most, std::size_t least, TimedRound& round)
    {
        const TimeControl* clock = GameDriver::FindListed<TimeControl>();
        if (clock == nullptr)
            return AssertionFailure() << "the timed round shows no clock";
        round.clockAtStart = clock->m_timeLeft;
        const PowerUpManager& powers = PowerUpManager::GetInstance();
        const int start = m_session.FrameCount();
        bool powered = false;
        while (g_globals.gameOverScreen == nullptr) {
            if (m_session.FrameCount() - start > 300 * kSeconds)
                return AssertionFailure() << "the clock never ran out (time left " << clock->m_timeLeft << ")";
            if (!RoundInPlay())
                return AssertionFailure() << "the round stopped without a game over";
            const int before = g_globals.score;
            const int aimed = SwipeThroughFruit(most, least);
            if (aimed > 0 && g_globals.score > before)
                ++round.cuts;
            const bool poweredNow = !powers.GetActivePowers().empty();
            if (poweredNow && !powered)
                ++round.powerUps;
            powered = poweredNow;
        }
        round.framesPlayed = m_session.FrameCount() - start;
        return AssertionSuccess();
    }

    // Waits for the bonus board and follows it frame by frame until it has
    // removed itself.
    AssertionResult WatchBonusShow(BonusShow& show)
    {
        if (!m_session.RunUntil(30 * kSeconds, [] {
                return g_globals.gameOverScreen != nullptr && g_globals.gameOverScreen->m_bonusScreen != nullptr;
            }))
            return AssertionFailure() << "the ARCADE game over never brought its bonus board (state "
                                      << (g_globals.gameOverScreen ? g_globals.gameOverScreen->m_state : -1) << ")";
        const BonusScreen* board = g_globals.gameOverScreen->m_bonusScreen;
        for (const BonusScreen::AwardEntry& award : board->m_awards)
            show.points.push_back(award.points);
        show.countedUp.assign(show.points.size(), false);
        show.settled.assign(show.points.size(), false);
        show.bonusTotal = board->m_bonusTotal;
        show.scoreBefore = g_globals.score;
        show.firstClock = board->m_clock;
        const std::size_t confetti = ConfettiTemplate();
        for (int frame = 0; g_globals.gameOverScreen != nullptr && g_globals.gameOverScreen->m_bonusScreen != nullptr;
             ++frame) {
            if (frame > 20 * kSeconds)
                return AssertionFailure() << "the bonus board never went away (clock " << board->m_clock << ")";
            m_session.Frame();
            board = g_globals.gameOverScreen->m_bonusScreen;
            if (board == nullptr)
                break;
            if (frame == 0)
                show.listedAtStart = OwnBest(GameMode::ARCADE);
            show.lastClock = board->m_clock;
            for (std::size_t i = 0; i < show.points.size() && i < board->m_awards.size(); ++i) {
                const std::int32_t value = board->m_awards[i].shownValue;
                show.countedUp[i] = show.countedUp[i] || (value > 0 && value < show.points[i]);
                show.settled[i] = show.settled[i] || (show.countedUp[i] && value == show.points[i]);
            }
            show.bestShownTotal = std::max(show.bestShownTotal, board->m_shownTotal);
            show.mostStars =
                std::max(show.mostStars, static_cast<int>(EntityManager::GetInstance().CountOfType(kEntityCoin)));
            show.mostConfetti = std::max(
                show.mostConfetti, static_cast<int>(ParticleManager::GetInstance().LiveParticles(confetti).size()));
        }
        return AssertionSuccess();
    }

    // The particles a bonus firework throws.
    static std::size_t ConfettiTemplate()
    {
        const EmitterTemplate* firework =
            ParticleManager::GetInstance().GetDefinitions().FindEmitter(HashNameLower("arcade_confetti"));
        return firework != nullptr && !firework->sets.empty() ? firework->sets.front().templateIndex : 0;
    }

    // The best entry of the mode's own score list, -1 without one.
    static std::int64_t OwnBest(int mode)
    {
        const HighScoreList* list = HighScoreTable::GetInstance().PeekList(mode, HighScoreTable::kOwnScoresType);
        if (list == nullptr || list->Count() == 0)
            return -1;
        return list->m_entries[0].m_score;
    }

    static std::size_t OwnEntries(int mode)
    {
        const HighScoreList* list = HighScoreTable::GetInstance().PeekList(mode, HighScoreTable::kOwnScoresType);
        return list != nullptr ? list->Count() : 0;
    }

    // Stops the game and reads its record and items file as it left them.
    void StopAndReadSaves()
    {
        m_session.Stop();
        ASSERT_TRUE(ReadSave("VaradoZuziRO.xml", m_record));
        m_saveFile = m_record.FirstChildElement("save_file");
        ASSERT_NE(m_saveFile, nullptr);
        ASSERT_TRUE(ReadSave("ItemSave.xml", m_items));
        m_itemsFile = m_items.FirstChildElement("item_save_file");
        ASSERT_NE(m_itemsFile, nullptr);
    }

    static int IntAttribute(const TiXmlElement& element, const char* name)
    {
        int value = -1;
        return element.QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : -1;
    }

    TiXmlDocument m_record;
    TiXmlDocument m_items;
    const TiXmlElement* m_saveFile = nullptr;
    const TiXmlElement* m_itemsFile = nullptr;
};

TEST_F(WholeGameModes, AnArcadeRoundEndsInItsBonusShowAndTheScoreWithTheBonusIsKept)
{
    ASSERT_NO_FATAL_FAILURE(m_session.Start());
    ASSERT_TRUE(TitleShown());
    ASSERT_TRUE(OpenModeChoice());
    ASSERT_TRUE(StartRound("banana", GameMode::ARCADE));
    EXPECT_EQ(g_globals.saveData->GetStatByName("coming_soon"), 10) << "choosing ARCADE counts ten";

    TimedRound round;
    ASSERT_TRUE(PlayUntilTimeUp(3, 1, round));
    EXPECT_NEAR(round.clockAtStart, 60.9f, 0.5f);
    EXPECT_GE(round.framesPlayed, 60 * kSeconds) << "the ARCADE clock ran out early";
    EXPECT_GE(round.cuts, 5);
    EXPECT_GT(round.powerUps, 0) << "no power-up was set off in a whole round of cuts";
    EXPECT_NE(g_globals.gameOverScreen->m_texture.Get(), nullptr) << "the time-up title is missing";

    BonusShow show;
    ASSERT_TRUE(WatchBonusShow(show));
    ASSERT_FALSE(show.points.empty()) << "a round without a bomb hit earns at least the no-bomb award";
    EXPECT_LE(show.points.size(), BonusAwardManager::kMaxEarned);
    EXPECT_TRUE(std::is_sorted(show.points.begin(), show.points.end())) << "the awards come in ascending points";
    for (std::size_t i = 0; i < show.points.size(); ++i) {
        EXPECT_TRUE(show.countedUp[i]) << "award " << i << " never counted up";
        EXPECT_TRUE(show.settled[i]) << "award " << i << " never showed its full " << show.points[i] << " points";
    }
    EXPECT_EQ(show.bestShownTotal, show.bonusTotal) << "the total never counted up to the bonus";
    EXPECT_GT(show.mostStars, 0) << "the bonus was not paid out as stars";
    EXPECT_GT(show.mostConfetti, 0) << "no firework went off as the stars landed";
    EXPECT_EQ(show.listedAtStart, std::int64_t{show.scoreBefore} + show.bonusTotal)
        << "the bonus board lists the score with the bonus in the mode's own list";
    EXPECT_NEAR(show.firstClock, -BonusScreen::kIntro, 0.02f) << "the board's clock starts a third of a second early";
    EXPECT_NEAR(show.lastClock, BonusScreen::kHoldEnd + BonusScreen::kOutro, 0.02f)
        << "the board leaves once it has flown off";

    // Every star has landed in the score; the results record it.
    ASSERT_TRUE(ResultsOffered(20 * kSeconds));
    const int finalScore = g_globals.score;
    EXPECT_EQ(finalScore, show.scoreBefore + show.bonusTotal) << "the stars did not pay the bonus into the score";
    EXPECT_EQ(OwnEntries(GameMode::ARCADE), 1u) << "the game over lists an ARCADE game once, with its bonus";
    EXPECT_EQ(OwnBest(GameMode::ARCADE), finalScore);
    EXPECT_EQ(GetBestScore(), finalScore);
    const FruitFactControl* panel = g_globals.gameOverScreen->m_resultsPanel;
    ASSERT_NE(panel, nullptr);
    const std::vector<BonusAward>& rows = BonusAwardManager::GetInstance()->GetEarned();
    ASSERT_EQ(rows.size(), show.points.size()) << "the results panel's award rows are the board's awards";
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].m_points, show.points[i]);

    // A second round by retry, left by its clock too, then the title.
    ASSERT_TRUE(Retry());
    EXPECT_EQ(g_globals.gameMode, GameMode::ARCADE);
    TimedRound second;
    ASSERT_TRUE(PlayUntilTimeUp(1, 1, second));
    EXPECT_NEAR(second.clockAtStart, 60.9f, 0.5f) << "the retried round's clock did not start again";
    ASSERT_TRUE(ResultsOffered(40 * kSeconds));
    const int secondScore = g_globals.score;
    const int best = std::max(finalScore, secondScore);
    EXPECT_EQ(OwnEntries(GameMode::ARCADE), 1u) << "the list holds the game just played";
    EXPECT_EQ(OwnBest(GameMode::ARCADE), secondScore);
    EXPECT_EQ(GetBestScore(), best);
    const int coins = g_globals.coins;
    ASSERT_TRUE(QuitToTitle());

    ASSERT_NO_FATAL_FAILURE(StopAndReadSaves());
    EXPECT_EQ(IntAttribute(*m_saveFile, "ARCADEhighscore"), best);
    EXPECT_EQ(SavedLifetimeStat(*m_saveFile, "games"), 2);
    EXPECT_EQ(SavedLifetimeStat(*m_saveFile, "totalscore"), finalScore + secondScore)
        << "the lifetime total holds the scores with their bonus";
    EXPECT_EQ(IntAttribute(*m_itemsFile, "coins"), coins);
}

TEST_F(WholeGameModes, AZenRoundCutInCombosShowsItsBestComboAndReturnsToTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(m_session.Start());
    ASSERT_TRUE(TitleShown());
    ASSERT_TRUE(OpenModeChoice());
    ASSERT_TRUE(StartRound("apple_red", GameMode::ZEN));

    TimedRound round;
    ASSERT_TRUE(PlayUntilTimeUp(4, 3, round));
    EXPECT_NEAR(round.clockAtStart, 90.9f, 0.5f);
    EXPECT_GE(round.framesPlayed, 90 * kSeconds) << "the ZEN clock ran out early";
    EXPECT_GE(round.cuts, 10);
    const int combo = g_globals.saveData->bestCombo.count;
    ASSERT_GE(combo, 3) << "no combo of three or more fruit in a whole round of strokes through several";

    ASSERT_TRUE(ResultsOffered(20 * kSeconds));
    EXPECT_EQ(g_globals.gameOverScreen->m_bonusScreen, nullptr) << "only ARCADE has a bonus board";
    const int score = g_globals.score;
    const FruitFactControl* panel = g_globals.gameOverScreen->m_resultsPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_showComboFruit);
    ASSERT_EQ(panel->m_comboCount, combo) << "the panel shows the round's best combo";
    for (int i = 0; i < combo; ++i)
        EXPECT_EQ(panel->m_comboTypes[i], g_globals.saveData->bestCombo.values[static_cast<std::size_t>(i)]);
    // The icons pop in one after another, then the badge, and the reveal stops.
    ASSERT_TRUE(m_session.RunUntil(10 * kSeconds, [panel, combo] { return panel->m_revealTimer >= combo + 1; }))
        << "the combo icons never finished popping in (timer " << panel->m_revealTimer << ")";
    m_session.Frames(kSeconds);
    EXPECT_LT(panel->m_revealTimer, combo + 1.05f) << "the reveal did not stop after the badge";
    EXPECT_EQ(OwnEntries(GameMode::ZEN), 1u);
    EXPECT_EQ(OwnBest(GameMode::ZEN), score);
    EXPECT_EQ(GetBestScore(), score);
    ASSERT_TRUE(QuitToTitle());
    EXPECT_TRUE(g_globals.saveData->bestCombo.Empty()) << "the quit forgets the round's combo";

    ASSERT_NO_FATAL_FAILURE(StopAndReadSaves());
    EXPECT_EQ(IntAttribute(*m_saveFile, "ZENhighscore"), score);
    EXPECT_EQ(SavedLifetimeStat(*m_saveFile, "games"), 1);
    EXPECT_EQ(m_saveFile->FirstChildElement("state"), nullptr) << "no round was left to resume";
}

}  // namespace
