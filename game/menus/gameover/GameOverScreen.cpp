/*
 * Runs the end of a game as a chain of states: the title, the bonus board in ARCADE, the results,
 * then the way out to a new game or the title screen. Update performs one step of the current
 * state per frame, while slices and the removal of the bonus board change the state from outside
 * it. g_globals.menuSlide says how far the menu has come in, and m_slideCopy follows it to place
 * the panel and mentor. Scores and statistics are recorded once, after the slide has settled.
 * Buttons and the bonus board live in the control list and report back when removed, so Release
 * must cut those callbacks.
 */
#include "game/menus/gameover/GameOverScreen.h"

#include "engine/app/DialogManager.h"
#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/menus/gameover/BonusScreen.h"
#include "game/menus/gameover/FruitFactControl.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/awards/BonusAwardManager.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/scores/BestScore.h"
#include "game/progress/scores/HighScoreTable.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"

#include <algorithm>
#include <array>
#include <cstdio>

bool GameOverScreen::s_loaded = false;
// Set by the rating answer and used up by the next Update. Being static, it survives if the screen
// that asked is gone by then.
bool GameOverScreen::s_rateAnswerPending = false;

namespace {

TextureRef s_gameOverTitle;
TextureRef s_arcadeTitle;
TextureRef s_zenTitle;
TextureRef s_retryLabel;
TextureRef s_quitLabel;
std::array<TextureRef, 3> s_heads;
std::array<TextureRef, 3> s_bodies;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Guards the save arrays that are indexed by mode.
bool InMode(int mode) { return mode >= 0 && mode < kSaveModeCount; }

// Gives 0 without save data or for a mode outside the save arrays, so callers can compare against
// it freely.
std::int32_t ModeBest()
{
    const SaveData* save = g_globals.saveData;
    return save && InMode(g_globals.gameMode) ? save->modeHighScores[static_cast<std::size_t>(g_globals.gameMode)] : 0;
}

// Stricter than the waits after a retry or quit, which look at type 0 alone.
bool WorldHasFruitOrBombs()
{
    ScreenServices& services = ScreenServices::GetInstance();
    return services.CountOfType(0) > 0 || services.CountOfType(1) > 0;
}

// Called when the player picks a way out. The results panel drew its own copy of the combo in
// Init, so clearing the save does not change the board on show.
void ForgetBestCombo()
{
    if (g_globals.saveData)
        g_globals.saveData->ResetBestCombo();
}

// The states a restored screen can go on from; any other would leave it idle.
bool HasStep(int state)
{
    // These are the states with a case in Update. A new state needs an entry in both places, or a
    // restored screen would be sent to the results instead.
    switch (state) {
    case GameOverScreen::kTitle:
    case GameOverScreen::kBonus:
    case GameOverScreen::kResults:
    case GameOverScreen::kRetryChosen:
    case GameOverScreen::kLeavingForGame:
    case GameOverScreen::kQuitChosen:
    case GameOverScreen::kLeavingForTitle: return true;
    default: return false;
    }
}

}  // namespace

GameOverScreen::GameOverScreen(int state, float stateTime, int head, int body, int fruit, int fact)
{
    Setup(state, stateTime, head, body, fruit, fact);
}

GameOverScreen::~GameOverScreen()
{
    GameOverScreen::Release();
    m_highScoreBadge.Reset();
}

void GameOverScreen::LoadTextures()
{
    if (s_loaded)
        return;
    s_gameOverTitle = LoadLocalisedTexture("gameover.tex");
    s_arcadeTitle = LoadLocalisedTexture("arcade_time_up.tex");
    s_zenTitle = LoadLocalisedTexture("time_up.tex");
    s_retryLabel = LoadLocalisedTexture("retry.tex");
    s_quitLabel = LoadLocalisedTexture("quit.tex");
    for (int i = 0; i < 3; ++i) {
        char name[32];
        // The files count from 1 and the arrays from 0, so index 0 holds mentor_head_01.tex.
        std::snprintf(name, sizeof(name), "mentor_head_0%d.tex", i + 1);
        s_heads[static_cast<std::size_t>(i)] = LoadLocalisedTexture(name);
        std::snprintf(name, sizeof(name), "mentor_body_0%d.tex", i + 1);
        s_bodies[static_cast<std::size_t>(i)] = LoadLocalisedTexture(name);
    }
    s_loaded = true;
}

void GameOverScreen::UnloadTextures()
{
    for (TextureRef* texture : {&s_gameOverTitle, &s_arcadeTitle, &s_zenTitle, &s_retryLabel, &s_quitLabel})
        texture->Reset();
    for (TextureRef& texture : s_heads)
        texture.Reset();
    for (TextureRef& texture : s_bodies)
        texture.Reset();
    s_loaded = false;
}

// Starts afresh or resumes a saved screen. A negative state or time means a fresh start at the
// title, and a head or body below 1 means one is to be picked here.
void GameOverScreen::Setup(int state, float stateTime, int head, int body, int fruit, int fact)
{
    LoadTextures();
    m_factFruit = fruit;
    m_factIndex = fact;
    // The child pointers are cleared without deleting anything, so this must not run on a screen
    // that already has children.
    m_bonusScreen = nullptr;
    m_retryButton = nullptr;
    m_quitButton = nullptr;
    m_resultsPanel = nullptr;
    m_highScoreBadge.Reset();
    m_resultsRecorded = false;
    m_postSucceeded = false;
    m_settleFrames = 0;
    m_persistent = false;
    m_state = kTitle;
    m_stateTime = 0.0f;
    // Taken once, so the mentor in DrawBack does not come or go if the game mode changes while the
    // screen is up.
    m_startedInClassic = g_globals.gameMode == GameMode::CLASSIC;
    m_slideCopy = g_globals.menuSlide;

    const int mode = g_globals.gameMode;
    m_texture = mode == GameMode::ARCADE ? s_arcadeTitle : mode == GameMode::ZEN ? s_zenTitle : s_gameOverTitle;
    m_baseTitleSize = Vector3{TextureWidth(m_texture) * 0.75f, TextureHeight(m_texture) * 0.75f, 0.0f};

    if (head < 1) {
        head = 1;
        // A score above half the mode's best leaves head 1 for a random pick. With a best of 100,
        // 51 is enough and 50 is not.
        if (g_globals.score > ModeBest() / 2)
            head = 2 + static_cast<int>(GlobalRandom.NextInt(0) >> 31);
    }
    if (body < 1)
        body = 1 + static_cast<int>(GlobalRandom.NextInt(3));
    // A restored choice indexes the three pictures of each set.
    m_mentorHead = std::clamp(head, 1, 3);
    m_mentorBody = std::clamp(body, 1, 3);

    m_position = Vector3{};
    // Half the screen width plus 128, about half the body's 257, so the mentor starts just beyond
    // the right edge.
    m_mentorAnchor = Vector3{GetVirtualScreenWidth() * 0.5f + 128.0f, 55.0f, 0.0f};

    if (stateTime < 0.0f || state < 0)
        return;
    // A restored state with no step would leave the screen idle for good.
    if (!HasStep(state))
        state = kResults;
    // A screen resumed at the results or later needs its panel at once. One Update in kResults
    // builds it: 0.9998 counts as settled, and the copy at 1 puts the panel in its final place.
    // Marking the results as recorded first stops the same game from being counted twice.
    if (state >= kResults && g_globals.menuSlide > 0.999f) {
        g_globals.menuSlide = 0.9998f;
        m_slideCopy = 1.0f;
        m_state = kResults;
        m_resultsRecorded = true;
        Update(0.0f);
    }
    // The real state goes in only after that Update, which had to run as kResults.
    m_state = state;
    m_stateTime = stateTime;
}

void GameOverScreen::Release()
{
    m_texture.Reset();
    // Only the screen currently registered wipes the resume data, so an old one released late
    // cannot erase what belongs to its successor. The -1 values make Setup choose anew.
    if (g_globals.gameOverScreen == this) {
        if (SaveData* save = g_globals.saveData) {
            save->goFact = save->goFruit = save->goBody = save->goHead = -1;
            save->goShowHighScore = false;
        }
        g_globals.gameOverScreen = nullptr;
    }
    DeleteOwnedControl(m_resultsPanel);
    m_resultsPanel = nullptr;
    // Leaves the list empty for the next ARCADE game, where an empty list is what makes the
    // results panel evaluate the awards.
    BonusAwardManager::GetInstance()->ClearEarned();
    // Children still listed must not report to a screen that is gone.
    if (m_retryButton) {
        m_retryButton->m_onRemoved.Clear();
        m_retryButton = nullptr;
    }
    if (m_bonusScreen) {
        m_bonusScreen->m_onRemoved.Clear();
        m_bonusScreen = nullptr;
    }
}

void GameOverScreen::PreRender(float)
{
    // The screen layer carries the high score and its badge, which have no place while the title
    // is up.
    m_layerMask = m_state == kTitle ? LayerBit(HUDLayer::LAYER_HUD)
                                    : LayerBit(HUDLayer::LAYER_HUD) | LayerBit(HUDLayer::LAYER_SCREEN);
}

bool GameOverScreen::OnPostFinished(bool failed)
{
    m_postSucceeded = !failed;
    return !failed;
}

// Both dialog buttons lead here, so either answer counts as having been asked. Clearing the
// provider callbacks is left to the next Update, outside the dialog's own call.
void GameOverScreen::OnRateAnswer()
{
    if (g_globals.saveData)
        g_globals.saveData->rated = true;
    s_rateAnswerPending = true;
}

void GameOverScreen::AskForRating()
{
    SaveData* save = g_globals.saveData;
    const std::int32_t n = save ? save->AddStat("unrated_games", HashNameLower("unrated_games"), 1, true, true) : 0;
    const std::int32_t s = g_globals.score;
    // Asks only after at least six counted games, and only for a score above 50 that comes within
    // 10 of the mode's best: with a best of 100 it takes 91.
    if (save && !save->rated && n >= 6 && s > 50 && s > ModeBest() - 10) {
        // Marking it before the dialog opens also moves the screen on. The state is still kTitle,
        // so the next UpdateTitle comes back here, finds the mark and goes to the results.
        save->rated = true;
        const auto answer = Brimsel::Delegate0<void>::Callee<GameOverScreen>(this, &GameOverScreen::OnRateAnswer);
        Brimsel::DialogManager::GetInstance().ShowWithTwoButtons(LookupString(164), LookupString(168),
                                                                 LookupString(167), answer.ToDelegate(),
                                                                 LookupString(169), answer.ToDelegate(), false);
        return;
    }
    m_state = kResults;
}

// Books the finished game. The order matters: achievements are checked against the old best score
// and the game's statistics before those are replaced or cleared, and the save comes last so that
// it holds it all.
void GameOverScreen::RecordResults()
{
    const std::int32_t s = g_globals.score;
    const int mode = g_globals.gameMode;
    m_resultsRecorded = true;
    SaveData* save = g_globals.saveData;
    if (save) {
        save->goSetScore = false;
        save->AddStat("games", HashNameLower("games"), 1, true, true);
        save->AddStat("totalscore", HashNameLower("totalscore"), s, true, true);
        save->CheckStatAchievements();
    }
    AchievementManager* achievements = AchievementManager::GetInstance();
    achievements->CheckScore(s);
    achievements->CheckTotal(g_globals.allPointsCopy);
    // Must stay ahead of UpdateBestScore below, or the score would be compared with itself after a
    // new record.
    achievements->CheckEndScore(s, GetBestScore());
    if (mode != GameMode::ARCADE) {
        if (HighScoreList* list = HighScoreTable::GetInstance().GetList(mode, HighScoreTable::kOwnScoresType))
            HighScoreTable::InsertDefaultPlayer(*list, s);
    }
    // The combo comes from the results panel, which UpdateResults creates before it gets here.
    // Index -1 means no combo award.
    if (mode == GameMode::ZEN && m_resultsPanel && m_resultsPanel->m_awardIndex >= 0 &&
        m_resultsPanel->m_awardIndex <= 24) {
        if (const char* kind = AchievementManager::ComboStarKind(m_resultsPanel->m_awardIndex))
            achievements->CheckComboStar(m_resultsPanel->m_comboCount, HashNameLower(kind));
    }
    if (save) {
        // A score of half the best or less cannot be a record, so the update is skipped and
        // goShowHighScore keeps its value.
        if (s > GetBestScore() / 2)
            save->goShowHighScore = UpdateBestScore(s);
        // Keeps the highest score not yet posted for the mode; a lower one leaves it alone.
        if (!IsPointerRightOfCentre() && InMode(mode) && s > save->unpostedScores[static_cast<std::size_t>(mode)])
            save->unpostedScores[static_cast<std::size_t>(mode)] = s;
    }
    if (mode == GameMode::ARCADE)
        BonusAwardManager::GetInstance()->UnlockAchievements();
    if (save) {
        save->AgeWaveCounts();
        save->ClearPrimaryStats();
    }
    ScreenServices::GetInstance().SaveGame(false);
}

void GameOverScreen::CreateRetryButton()
{
    if (m_retryButton)
        return;
    auto* button = new MenuButton(
        s_retryLabel, Vector3{-80.0f, 64.0f - GetVirtualScreenHeight() * 0.5f, 0.0f},
        ButtonDelegate::Callee<GameOverScreen>(this, &GameOverScreen::OnRetrySliced).ToDelegate(), 0, Vector3{}, {});
    button->Init();
    button->m_onRemoved =
        ControlRemovedDelegate::Callee<GameOverScreen>(this, &GameOverScreen::OnChildRemoved).ToDelegate();
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    ScaleButton(button, 0.8f, 0.8f);
    m_retryButton = button;
}

void GameOverScreen::CreateQuitButton()
{
    auto* button =
        new MenuButton(s_quitLabel, Vector3{80.0f, 64.0f - GetVirtualScreenHeight() * 0.5f, 0.0f},
                       ButtonDelegate::Callee<GameOverScreen>(this, &GameOverScreen::OnQuitSliced).ToDelegate(),
                       BombFruitType(), Vector3{}, {});
    // Copies the retry button's base size before Init so that the two match, which is why
    // UpdateResults creates the retry button first.
    if (m_retryButton)
        button->m_baseSize = m_retryButton->m_baseSize;
    button->Init();
    button->m_backKey = true;
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    if (TutorialControl* hint = g_globals.tutorialControl) {
        if (m_retryButton || button)
            hint->AttachToButton(m_retryButton ? m_retryButton : button);
        else
            hint->m_hintTimer = TutorialControl::kWaiting;
    }
    // Shrinks the button's entity in place by the same 0.8 used on the retry button.
    if (MenuEntity* bomb = button->m_ownedEntity)
        Vector3::Scale(bomb->Scale(), bomb->Scale(), 0.8f);
    m_quitButton = button;
}

void GameOverScreen::OnRetrySliced()
{
    // Waits until the menu is practically in. Since the state changes below, a second slice is
    // ignored, as is one made after quitting was chosen.
    if ((m_state != kTitle && m_state != kResults) || g_globals.menuSlide <= 0.99f)
        return;
    ReseedRandomFromClock();
    ForgetBestCombo();
    m_state = kRetryChosen;
    PlayMenuCue("Game-start");
}

void GameOverScreen::OnQuitSliced()
{
    if (m_state != kTitle && m_state != kResults)
        return;
    ForgetBestCombo();
    m_state = kQuitChosen;
    // The flash is placed 403 from the left edge and 256 below the top. On a 480 by 320 screen
    // that is (163, -96), level with the quit button.
    ScreenServices::GetInstance().StartBombFlash(
        Vector3{403.0f - GetVirtualScreenWidth() * 0.5f, GetVirtualScreenHeight() * 0.5f - 256.0f, 0.0f});
}

// The bonus board's removal is the signal that moves ARCADE on to the results. For the retry
// button only the pointer is dropped, so nobody uses a deleted control.
void GameOverScreen::OnChildRemoved(HUDControl* control)
{
    if (control == m_bonusScreen && m_bonusScreen) {
        m_bonusScreen = nullptr;
        m_state = kResults;
    } else if (control == m_retryButton) {
        m_retryButton = nullptr;
    }
}

void GameOverScreen::UpdateTitle(float dt)
{
    // Hurries the game along under the title. ARCADE and ZEN wait until fruit and bombs are gone,
    // other modes do not, and it ends once the results are recorded.
    if (!m_resultsRecorded &&
        ((g_globals.gameMode != GameMode::ARCADE && g_globals.gameMode != GameMode::ZEN) || !WorldHasFruitOrBombs()))
        g_globals.fastForward = true;
    m_stateTime += dt;
    if (m_stateTime < 0.2f) {
        // The title pops in over 0.2 seconds. The angle runs to 20020 of the 65536 in a full turn,
        // about 110 degrees, and dividing by its sine makes the pop end at 2. The peak, near 0.16
        // seconds, is about 2.13.
        const auto a = static_cast<std::int32_t>(std::min(m_stateTime / 0.2f * 20020.0f, 20020.0f));
        Vector3::Scale(m_size, m_baseTitleSize, 2.0f * SinAngle16(static_cast<Angle16>(a)) / 0.9399843f);
    } else {
        Vector3::Scale(m_size, m_baseTitleSize, 2.0f);
    }
    if (m_stateTime > 1.9f) {
        if (g_globals.gameMode == GameMode::ARCADE) {
            m_state = kBonus;
            // The clock starts below zero to give the bonus board its lead-in, and the value
            // equals its kIntro.
            m_stateTime = -0.333f;
        } else {
            AskForRating();
        }
    }
    m_position = Vector3{};
}

void GameOverScreen::UpdateBonus(float dt)
{
    // The bonus clock stands still until the last fruit and bomb have left.
    if (WorldHasFruitOrBombs())
        return;
    if (!m_bonusScreen) {
        m_bonusScreen = new BonusScreen;
        m_bonusScreen->m_position = Vector3{0.0f, -20.0f, 0.0f};
        m_bonusScreen->m_onRemoved =
            ControlRemovedDelegate::Callee<GameOverScreen>(this, &GameOverScreen::OnChildRemoved).ToDelegate();
        if (g_globals.controlList)
            g_globals.controlList->Add(m_bonusScreen);
        // Passing the board as target makes the awards arrive through AddBonusLine, so it has to
        // exist first.
        BonusAwardManager::GetInstance()->Evaluate(m_bonusScreen);
    } else {
        // The title rides 135 above the board and the maximum keeps it from sinking again. With
        // the board at -20 and no slide it sits at 115; on a screen 320 high, where 224 is the
        // limit, its scale is then 2 * (1 - 115 / 224), about 0.97.
        const float y = std::max(m_position.y, m_bonusScreen->m_slideOffset.y + m_bonusScreen->m_position.y + 135.0f);
        m_position.y = y;
        Vector3::Scale(m_size, m_baseTitleSize, 2.0f * (1.0f - y / (0.7f * GetVirtualScreenHeight())));
    }
    m_stateTime += dt;
    g_globals.fastForward = true;
    // The board has no time of its own and shows whatever moment is written here.
    if (m_bonusScreen)
        m_bonusScreen->m_clock = m_stateTime;
}

void GameOverScreen::UpdateResults(int entryState)
{
    if (!m_resultsPanel) {
        auto* panel = new FruitFactControl;
        panel->m_position = Vector3{m_mentorAnchor.x + 183.0f, m_mentorAnchor.y + 12.0f, 0.0f};
        // The saved fact has to be in place before Init, which reads both fields.
        panel->m_factFruit = m_factFruit;
        panel->m_factIndex = m_factIndex;
        if (g_globals.controlList)
            g_globals.controlList->Add(panel);
        panel->Init();
        m_resultsPanel = panel;
    }
    // A reference to the shared value, so each change below moves the whole menu.
    float& slide = g_globals.menuSlide;
    if (slide < 0.999f) {
        m_settleFrames = 0;
        // Closes an eighth of the remaining gap per call, regardless of frame time: 0, 0.125,
        // 0.234. From 0 it takes 52 calls to reach 0.999, where it snaps to 1.
        slide += (1.0f - slide) * 0.125f;
        if (slide < 0.75f)
            g_globals.fastForward = true;
        if (slide >= 0.999f)
            slide = 1.0f;
        m_slideCopy = slide;
    } else {
        // Catches up when the menu was already in while this screen's copy was not, so the panel
        // still glides into place.
        if (m_slideCopy < 1.0f)
            m_slideCopy += (1.0f - m_slideCopy) * 0.125f;
        m_settleFrames = std::min(m_settleFrames + 1, 11);
    }
    // The counter reaches 10 after ten settled calls and is pushed to 11, where the minimum above
    // holds it, so this block runs once per settling. If the slide drops and settles again, the
    // flag still prevents a second recording.
    if (m_settleFrames == 10) {
        m_settleFrames = 11;
        if (!m_resultsRecorded)
            RecordResults();
        slide = 1.0f;
        m_state = kResults;
        // Buttons appear only if the frame began in the results. The retry state also calls this
        // function while it waits for fruit to clear, and must not get new ones.
        if (entryState == kResults) {
            CreateRetryButton();
            if (!m_quitButton)
                CreateQuitButton();
        }
        m_highScoreBadge = LoadLocalisedTexture("comming_soon_highscore.tex");
    }
    const float height = GetVirtualScreenHeight();
    // Lifts the title with the slide and shrinks it from 2 to 1, stopping within 5 percent of the
    // goal. On a screen 320 high the goal is 224 and the last move starts below 212.8. A title the
    // bonus board already carried past that stays put.
    if (m_position.y < 0.95f * 0.7f * height) {
        Vector3::Scale(m_size, m_baseTitleSize, 2.0f - slide);
        m_position = Vector3{0.0f, 0.7f * height * slide, 0.0f};
    }
}

void GameOverScreen::UpdateLeavingForGame()
{
    float& slide = g_globals.menuSlide;
    // Loses a quarter per call, so from 1 it takes 25 calls to fall under 0.001. Only then is the
    // menu closed and the screen removed.
    slide *= 0.75f;
    m_slideCopy = slide;
    if (slide < 0.001f) {
        ScreenServices& services = ScreenServices::GetInstance();
        services.ResetWaves(false);
        slide = 0.0f;
        m_slideCopy = 0.0f;
        g_globals.menuMode = false;
        services.ResetWavesForRetry();
        m_removeRequested = true;
    }
    if (m_position.y < 0.0f)
        m_position = Vector3{0.0f, 0.7f * GetVirtualScreenHeight() * (2.0f - m_slideCopy), 0.0f};
}

void GameOverScreen::Update(float dt)
{
    if (s_rateAnswerPending) {
        s_rateAnswerPending = false;
        Brimsel::NetworkManager::GetInstance().ClearProviderCallbacks();
    }
    ScreenServices& services = ScreenServices::GetInstance();
    // Remembered before the switch because a step can change m_state, and UpdateResults needs to
    // know how the frame began.
    const int entryState = m_state;
    switch (m_state) {
    case kTitle: UpdateTitle(dt); break;
    case kBonus: UpdateBonus(dt); break;
    case kResults: UpdateResults(entryState); break;
    case kRetryChosen:
        // Remaining fruit has to go before the waves are reset. Until then the menu is held fully
        // in and the results keep running.
        if (services.CountOfType(0) > 0) {
            g_globals.menuSlide = 1.0f;
            UpdateResults(entryState);
        } else {
            // Noted before the new round starts, so that coins earned in it can be told from those
            // already held.
            g_globals.levelStartCoins = g_globals.coins;
            services.ResetWaves(false);
            g_globals.menuMode = true;
            m_state = kLeavingForGame;
        }
        break;
    case kLeavingForGame: UpdateLeavingForGame(); break;
    case kQuitChosen:
        if (services.CountOfType(0) == 0) {
            services.ResetRound();
            m_state = kLeavingForTitle;
        }
        break;
    case kLeavingForTitle:
        // This state does not move the slide itself; it waits for the menu to be carried below 0
        // elsewhere.
        if (g_globals.menuSlide < 0.0f)
            m_removeRequested = true;
        break;
    default: break;
    }
    if (m_resultsPanel) {
        // Runs after the switch to use this frame's slide. The panel travels from x 555 at 0 to 75
        // at 1, and the mentor keeps 102 to its left, replacing the position given when the panel
        // was made.
        m_resultsPanel->m_position = Vector3{(1.0f - m_slideCopy) * 480.0f + 75.0f, 40.0f, 0.0f};
        m_mentorAnchor = Vector3{m_resultsPanel->m_position.x - 102.0f, m_resultsPanel->m_position.y + 4.0f, 0.0f};
    }
}

void GameOverScreen::DrawBack(const Vector3& tint, int layerBit)
{
    if (layerBit == LayerBit(HUDLayer::LAYER_SCREEN)) {
        const SaveData* save = g_globals.saveData;
        if (m_retryButton && save && save->highScore >= 1 && g_globals.numbersFont) {
            char text[16];
            std::snprintf(text, sizeof(text), "%d", save->highScore);
            const Vector3 at{77.0f - GetVirtualScreenWidth() * 0.5f, 64.0f - GetVirtualScreenHeight() * 0.5f, 0.0f};
            // The number's size follows the retry button's width, so both grow and shrink
            // together.
            g_globals.numbersFont->DrawTextEx(Utf8Iterator(text), at, Colour(kWhite), m_retryButton->m_size.x * 0.5f,
                                              15, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
            const float width = m_retryButton->m_size.x;
            if (m_highScoreBadge && width > 0.0f && width < 600.0f)
                DrawTexturedQuad(m_highScoreBadge, Vector3{m_retryButton->m_size.x, m_retryButton->m_size.y, 1.0f},
                                 0.0f, at, kWhite);
        }
        return;
    }
    if (layerBit != LayerBit(HUDLayer::LAYER_HUD))
        return;
    // The body goes first so that the head covers its top. The choices run from 1 to 3, hence the
    // minus one.
    if (m_startedInClassic && m_resultsPanel && m_resultsPanel->m_page == 0) {
        DrawTexturedQuad(s_bodies[static_cast<std::size_t>(m_mentorBody - 1)], Vector3{257.0f, 257.0f, 1.0f}, 0.0f,
                         m_mentorAnchor, kWhite);
        DrawTexturedQuad(s_heads[static_cast<std::size_t>(m_mentorHead - 1)], Vector3{129.0f, 129.0f, 1.0f}, 0.0f,
                         Vector3{m_mentorAnchor.x + 9.0f, m_mentorAnchor.y + 40.0f, 0.0f}, kWhite);
    }
    // Comes last on this layer, so what the base class draws lies over the mentor.
    HUDControl3d::Render(tint);
}
