// The end of a game driven frame by frame: the title, the ARCADE bonus
// board, the results recorded once, the panel and the retry and quit
// buttons sliced through touch points; restored states; the ZEN reveal.
#include "engine/text/StringTableWriter.h"
#include "engine/text/StringTables.h"
#include "game/menus/gameover/BonusScreen.h"
#include "game/menus/gameover/FruitFactControl.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/progress/scores/HighScoreTable.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The score table and the game-over pointer are shared by the whole process, so they are reset
// around each test. The scene is made anew for each test, and its list is what carries the opened
// screens from frame to frame.
class GameOverTest : public ::testing::Test {
protected:
    void SetUp() override { HighScoreTable::GetInstance().Clear(); }
    void TearDown() override
    {
        HighScoreTable::GetInstance().Clear();
        // Cleared while the scene still exists, since members are destroyed only after TearDown.
        g_globals.gameOverScreen = nullptr;
    }

    // The global pointer is set before Init, and joining the list comes last, after which the
    // scene's frames reach the screen. With the defaults it runs as a fresh game over and records
    // the game; a caller that passes a state and a time gets a restored screen instead.
    GameOverScreen* Open(int state = -1, float time = -1.0f, int head = -1, int body = -1)
    {
        auto* screen = new GameOverScreen(state, time, head, body, -1, -1);
        g_globals.gameOverScreen = screen;
        screen->Init();
        m_scene.list.List().Add(screen);
        return screen;
    }
    bool Listed(const HUDControl* control) { return m_scene.list.List().Contains(control); }
    std::size_t OwnScores(int mode)
    {
        // A missing list counts as no scores, so the count can be asked for before anything has
        // been recorded.
        const HighScoreList* list = HighScoreTable::GetInstance().PeekList(mode, HighScoreTable::kOwnScoresType);
        return list ? list->Count() : 0;
    }

    MenuScene m_scene;
};

TEST_F(GameOverTest, AClassicGameIsRecordedOnceAndRetryStartsTheNext)
{
    g_globals.score = 120;
    GameOverScreen* screen = Open();
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_retryButton != nullptr; }));
    EXPECT_EQ(screen->m_state, GameOverScreen::kResults);
    EXPECT_EQ(g_globals.menuSlide, 1.0f);
    EXPECT_EQ(m_scene.save.GetStatByName("games"), 1);
    EXPECT_EQ(m_scene.save.GetStatByName("totalscore"), 120);
    EXPECT_EQ(OwnScores(GameMode::CLASSIC), 1u);
    EXPECT_EQ(m_scene.save.modeHighScores[GameMode::CLASSIC], 120);
    EXPECT_EQ(m_scene.services.Count("SaveGame"), 1);
    ASSERT_NE(screen->m_quitButton, nullptr);
    EXPECT_TRUE(screen->m_quitButton->m_backKey);
    // Thirty more frames in the results must leave the count at 1: recording happens once, not on
    // each frame.
    m_scene.Frames(30);
    EXPECT_EQ(m_scene.save.GetStatByName("games"), 1);

    // One entry in the best combo, so that the count of 0 after the swipe shows that choosing
    // retry cleared it.
    m_scene.save.bestCombo.Append(3);
    // Drops the cues heard while the screen opened, so that the start cue counted below comes from
    // the swipe.
    m_scene.cues.Clear();
    m_scene.Swipe(screen->m_retryButton->m_position);
    EXPECT_EQ(m_scene.cues.Count("Game-start"), 1);
    EXPECT_EQ(m_scene.save.bestCombo.count, 0);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return !Listed(screen); }));
    // The service calls were not cleared as the cues were, so these counts cover the whole test,
    // the opening as well as the retry.
    EXPECT_EQ(m_scene.services.Count("ResetWaves"), 2);
    EXPECT_EQ(m_scene.services.Count("ResetWavesForRetry"), 1);
    // The slide stood at 1 with the results up and has to be back at 0 for play. The global
    // pointer is null before TearDown has run, so the retry itself gave it up.
    EXPECT_EQ(g_globals.menuSlide, 0.0f);
    EXPECT_FALSE(g_globals.menuMode);
    EXPECT_EQ(g_globals.gameOverScreen, nullptr);
}

// The way out waits for two things in turn: no live fruit before ResetRound is called, then a menu
// slide below zero before the screen leaves the list.
TEST_F(GameOverTest, QuitWaitsForTheFruitThenHandsOverToTheTitle)
{
    GameOverScreen* screen = Open();
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_quitButton != nullptr; }));
    // Set by hand to give the quit something to wait for; three frames then pass with no
    // ResetRound.
    m_scene.services.liveFruit = 1;
    m_scene.Swipe(screen->m_quitButton->m_position);
    EXPECT_EQ(screen->m_state, GameOverScreen::kQuitChosen);
    EXPECT_EQ(m_scene.services.Count("StartBombFlash"), 1);
    m_scene.Frames(3);
    EXPECT_EQ(m_scene.services.Count("ResetRound"), 0);
    m_scene.services.liveFruit = 0;
    m_scene.Frame();
    EXPECT_EQ(m_scene.services.Count("ResetRound"), 1);
    m_scene.Frames(3);
    EXPECT_TRUE(Listed(screen));
    // This test opens no title screen, so it moves the slide below zero itself.
    g_globals.menuSlide = -0.1f;
    m_scene.Frame();
    EXPECT_FALSE(Listed(screen));
}

TEST_F(GameOverTest, RestoredScreensGoOnWithoutRecordingTwice)
{
    struct Case {
        int state;
        int head;
        int body;
        int expectedState;
        int expectedHead;
        int expectedBody;
    };
    // In each row the state, head and body given come first, then the three expected. The last
    // row's negative state, -3, starts from state 0, while its choices of 1 are in range and stay
    // as they are.
    const Case cases[] = {
        {6, 2, 3, 6, 2, 3},
        // A state with no step goes to the results; mentor choices past the
        // three pictures are held to them.
        {42, 7, 99, 6, 3, 3},
        {-3, 1, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The save is shared by the rows, so the stat is erased first; a count of 0 then means
        // that this row recorded nothing.
        m_scene.save.EraseStat(HashNameLower("games"));
        // The value the slide has once the results are up, as the classic test checks.
        g_globals.menuSlide = 1.0f;
        GameOverScreen* screen = Open(c.state, 0.5f, c.head, c.body);
        EXPECT_EQ(screen->m_state, c.expectedState);
        EXPECT_EQ(screen->m_mentorHead, c.expectedHead);
        EXPECT_EQ(screen->m_mentorBody, c.expectedBody);
        // Only rows that land in the results can show that the record step was passed over and the
        // panel still made.
        if (c.expectedState == GameOverScreen::kResults) {
            ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_retryButton != nullptr; }));
            EXPECT_EQ(m_scene.save.GetStatByName("games"), 0);
            EXPECT_NE(screen->m_resultsPanel, nullptr);
        }
        // Clears the list for the next row, whose Open sets the global pointer again.
        m_scene.list.List().DestroyAll();
    }
}

// A single game over moves the stat by two, from 10 to 12, and marks the save as rated, and the
// results are still reached.
TEST_F(GameOverTest, TheRatingRequestCountsTwiceAndShowsNothing)
{
    g_globals.score = 500;
    m_scene.save.AddStat("unrated_games", HashNameLower("unrated_games"), 10, true, false);
    GameOverScreen* screen = Open();
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_state == GameOverScreen::kResults; }));
    EXPECT_TRUE(m_scene.save.rated);
    EXPECT_EQ(m_scene.save.GetStatByName("unrated_games"), 12);
}

TEST_F(GameOverTest, ArcadeWaitsForTheWorldThenRunsTheBonusBoard)
{
    g_globals.gameMode = GameMode::ARCADE;
    g_globals.score = 40;
    m_scene.services.liveFruit = 1;
    GameOverScreen* screen = Open();
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_state == GameOverScreen::kBonus; }));
    m_scene.Frames(20);
    EXPECT_EQ(screen->m_bonusScreen, nullptr);
    // With a fruit alive the state time is held at -0.333 through all twenty frames. The board is
    // then made in the first frame that finds no live fruit.
    EXPECT_FLOAT_EQ(screen->m_stateTime, -0.333f);
    m_scene.services.liveFruit = 0;
    m_scene.Frame();
    ASSERT_NE(screen->m_bonusScreen, nullptr);
    m_scene.Frame();
    // The bonus board makes the ARCADE score entry: score plus bonus.
    EXPECT_EQ(OwnScores(GameMode::ARCADE), 1u);
    // The limit of 1000 frames leaves room for the board to play to its end, which comes before
    // the results.
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_state == GameOverScreen::kResults; }, 1000));
    EXPECT_EQ(screen->m_bonusScreen, nullptr);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_retryButton != nullptr; }));
    // Still 1: the board has already made the entry, so the results step must not add a second one
    // in this mode.
    EXPECT_EQ(OwnScores(GameMode::ARCADE), 1u);
}

// Frames alone leave the board still, because its motion follows m_clock, which the test moves as
// the board's owner would. The board starts in the list and takes itself out when it has finished,
// so m_bonus may be used only while the list contains it.
class BonusScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bonus = new BonusScreen;
        m_scene.list.List().Add(m_bonus);
    }
    void TearDown() override { HighScoreTable::GetInstance().Clear(); }
    // The owner's clock, then the frame.
    void RunTo(float clock)
    {
        // The list is asked first, so the clock of a board that has left is not read. The 1e-4
        // takes up the rounding of many small float additions, which could otherwise drop the last
        // frame before the target.
        while (m_scene.list.List().Contains(m_bonus) && m_bonus->m_clock + kFrame <= clock + 1e-4f) {
            m_bonus->m_clock += kFrame;
            m_scene.Frame();
        }
    }

    MenuScene m_scene;
    BonusScreen* m_bonus = nullptr;
};

TEST_F(BonusScreenTest, OneAwardExplodesCountsUpAndPaysOutAsStars)
{
    m_bonus->AddAward("Juicy", Colour(0xFFAD7E00u), {}, 150);
    // The explosion falls between 0.85 and 0.9 on the clock, so the checks on either side of it
    // pin down the moment at which the award starts to count up.
    RunTo(0.85f);
    EXPECT_EQ(m_bonus->m_awards[0].shownValue, 0);
    EXPECT_EQ(m_scene.cues.Count("Bonus-Explosion-1"), 0);
    RunTo(0.9f);
    EXPECT_EQ(m_scene.cues.Count("Bonus-Explosion-1"), 1);
    // Bounds in place of an exact value: at 0.9 the count-up is under way, at half of 150 or more
    // but not finished. By 1.0 it shows the full 150.
    EXPECT_GE(m_bonus->m_awards[0].shownValue, 75);
    EXPECT_LT(m_bonus->m_awards[0].shownValue, 150);
    RunTo(1.0f);
    EXPECT_EQ(m_bonus->m_awards[0].shownValue, 150);
    RunTo(1.9f);
    EXPECT_EQ(m_bonus->m_shownTotal, 0);
    EXPECT_TRUE(m_scene.services.coinCalls.empty());
    RunTo(1.95f);
    // The award is paid out in two calls whose totals add up to it: 6 + 144 = 150.
    ASSERT_EQ(m_scene.services.coinCalls.size(), 2u);
    EXPECT_EQ(m_scene.services.coinCalls[0].total, 6);
    EXPECT_EQ(m_scene.services.coinCalls[0].landing, "bonus_star_impact");
    EXPECT_EQ(m_scene.services.coinCalls[1].total, 144);
    EXPECT_GE(m_bonus->m_shownTotal, 75);
    RunTo(2.2f);
    EXPECT_EQ(m_bonus->m_shownTotal, 150);
    EXPECT_EQ(m_scene.cues.Count("Bonus-Explosion-1"), 1);

    // Each landed star pays its value; every third sets off a firework.
    for (int star = 0; star < 6; ++star)
        m_scene.services.coinCalls[0].onLanded.Invoke(6);
    // No frame runs after the callbacks, so the cues they played are collected by hand before they
    // are counted.
    m_scene.cues.Collect();
    // Six landings of 6 points make 36, and landings three and six set off the two fireworks. The
    // test lands nothing from the batch of 144, so that batch has added nothing to the score.
    EXPECT_EQ(g_globals.score, 36);
    EXPECT_EQ(m_scene.cues.Count("Bonus-Firework-Explode"), 2);

    RunTo(7.3f);
    EXPECT_FALSE(m_scene.list.List().Contains(m_bonus));
}

TEST_F(BonusScreenTest, ASmallTotalFliesAsOneBatchAndAStillClockMovesNothing)
{
    m_bonus->AddAward("Tiny", Colour(0xFFAD7E00u), {}, 5);
    RunTo(0.5f);
    // Taken at 0.5 on the clock, while the board is on the move. Thirty frames without a clock
    // step must change neither the offset nor the number of cues heard.
    const Vector3 offset = m_bonus->m_slideOffset;
    const auto heard = m_scene.cues.heard.size();
    m_scene.Frames(30);
    EXPECT_FLOAT_EQ(m_bonus->m_slideOffset.y, offset.y);
    EXPECT_EQ(m_scene.cues.heard.size(), heard);
    RunTo(2.0f);
    // A total of 5 goes out whole, where the 150 of the test above was split into 6 and 144.
    ASSERT_EQ(m_scene.services.coinCalls.size(), 1u);
    EXPECT_EQ(m_scene.services.coinCalls[0].total, 5);
    EXPECT_EQ(m_scene.services.coinCalls[0].landing, "bonus_star_impact");
}

TEST(ResultsPanelTest, TheZenRevealPlaysOneCueAnIconAndClassifiesNothingShort)
{
    struct Case {
        int comboCount;
        int expectedCues;
    };
    // Eleven fruits are shown with one cue each. Two are too few, since the combo is shown only
    // for more than 2, so that panel stays silent.
    for (const Case& c : {Case{11, 11}, Case{2, 0}}) {
        SCOPED_TRACE(c.comboCount);
        MenuScene scene;
        g_globals.gameMode = GameMode::ZEN;
        g_globals.menuSlide = 1.0f;
        // The remainder keeps the fruit indexes within 0 to 4 while the combo grows to eleven
        // entries.
        for (int i = 0; i < c.comboCount; ++i)
            scene.save.bestCombo.Append(i % 5);
        auto* panel = new FruitFactControl;
        scene.list.List().Add(panel);
        panel->Init();
        EXPECT_EQ(panel->m_showComboFruit, c.comboCount > 2);
        scene.Frames(400);
        int popups = 0;
        for (int n = 1; n <= 8; ++n) {
            const std::string cue = "popup-" + std::to_string(n);
            popups += scene.cues.Count(cue.c_str());
        }
        EXPECT_EQ(popups, c.expectedCues);
        if (c.comboCount == 11) {
            // Eleven icons share eight cue names, and the last name serves icons 8 to 11: 7 + 4 =
            // 11.
            EXPECT_EQ(scene.cues.Count("popup-8"), 4);
        }
        // Taken out of the list before the delete, so that the scene is not left with a dead
        // pointer when it goes at the end of the case.
        scene.list.List().Remove(panel);
        delete panel;
    }
}

// A translated combo text is a format with one number: a stray "%s" or
// "%n" in it is shown as it stands, never read as an argument.
TEST(ResultsPanelTest, TheComboTextTakesOnlyItsNumber)
{
    std::vector<StringTableKey> keys;
    std::vector<std::string> texts;
    // Each id up to 158 gets an entry, so that the text under test stands at its own index; the
    // others are left blank.
    for (int id = 0; id <= 158; ++id) {
        char key[8];
        std::snprintf(key, sizeof(key), "S%04d", id);
        keys.push_back({key, static_cast<std::uint32_t>(id)});
        texts.push_back(id == 158 ? "%s fruit, %n %d in a row %%" : "");
    }
    // Only the keys are reordered. The texts stay in id order, and the id inside each key still
    // leads to the right one.
    SortStringTableKeys(keys);
    const auto header = WriteStringTableHeaderFile("translations", keys);
    const auto english = WriteStringTableLanguageFile("translations", texts);
    // The two files are served from memory for language 0; any other path gets nullopt, as if
    // there were no such file.
    LoadStringTables(0, [&](const char* path) -> std::optional<std::vector<std::uint8_t>> {
        const std::string name = path;
        if (name == "stringtables/translations_header.str")
            return header;
        if (name == "stringtables/translations_english_us.str")
            return english;
        return std::nullopt;
    });
    MenuScene scene;
    g_globals.gameMode = GameMode::ZEN;
    for (int i = 0; i < 4; ++i)
        scene.save.bestCombo.Append(i);
    auto* panel = new FruitFactControl;
    scene.list.List().Add(panel);
    panel->Init();
    // The number is the length of the combo, 4, and the doubled percent sign comes out as a single
    // one.
    EXPECT_EQ(FruitFactControl::GetComboText(), "%s fruit, %n 4 in a row %");
    scene.list.List().Remove(panel);
    delete panel;
    // The tables are shared state, so they are unloaded before other tests run.
    UnloadStringTables();
}

TEST(ResultsPanelTest, ClippedQuadsAndTheChallengeText)
{
    ImmediateVertex quad[4];
    const float above[4] = {0.0f, 100.0f, 0.0f, 60.0f};
    EXPECT_FALSE(
        FruitFactControl::BuildClippedQuad(quad, Vector3{0.0f, 0.0f, 0.0f}, Vector2{20.0f, 20.0f}, above, 0xFFFFFFFFu));
    const float half[4] = {0.0f, 100.0f, 0.0f, 0.0f};
    ASSERT_TRUE(
        FruitFactControl::BuildClippedQuad(quad, Vector3{0.0f, 0.0f, 0.0f}, Vector2{20.0f, 20.0f}, half, 0xFFFFFFFFu));
    // The quad is 20 high around y = 0 and so spans -10 to 10. The clip cuts it at 0: vertex 0
    // lies on the cut, halfway down the picture with v 0.5, and vertex 3 stays on the whole top
    // edge, at y 10 with v 0.
    EXPECT_FLOAT_EQ(quad[0].y, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].v, 0.5f);
    EXPECT_FLOAT_EQ(quad[3].y, 10.0f);
    EXPECT_FLOAT_EQ(quad[3].v, 0.0f);

    // Both values are scoped, so that CASINO and 77 do not carry over into later tests.
    ScopedValue<std::int32_t> mode(g_globals.gameMode, GameMode::CASINO);
    ScopedValue<std::int32_t> score(g_globals.score, 77);
    EXPECT_EQ(FruitFactControl::BuildChallengeText("bob"),
              "Hey bob,\nI just got a score of 77 this week in Zestrel. See if you can beat that!");
}

}  // namespace
