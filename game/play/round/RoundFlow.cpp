/*
 * Moves the game between menu, play, pause and game over by setting the shared globals and telling
 * the round's screens which state to show. StartRound raises a pending flag, and BeginNewGame
 * clears the field while that flag is still up, then lowers it and enters play. Real bomb hits and
 * mere flashes share one countdown and are told apart by flashOnly. SaveGame fills a copy of the
 * save data from globals, screens and entities, and RestoreRoundState puts the round's part of it
 * back. GameRoundFlowService gives fruit and bombs access to the same functions.
 */
#include "game/play/round/RoundFlow.h"
#include "game/play/powerups/PowerUpManager.h"

#include "engine/app/SystemManager.h"
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/sound/SoundManagerPC.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/input/GameInputActions.h"
#include "game/play/round/GameState.h"
#include "game/play/round/RoundScreens.h"
#include "game/play/services/GameCues.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/splats/SplatEntity.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/DayNumber.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr std::int32_t kMainScreenInPlay = 17;
constexpr std::int32_t kMainScreenOpening = 1;
constexpr std::int32_t kPauseMenuOpen = 3;

std::string g_saveVersion;

// May be null, so callers test it before use.
SaveData* Save() { return g_globals.saveData; }

// Counts that outlive the game (bombs cut, day streaks, late games) go to
// the lifetime map, which the end of a game does not empty.
void AddLifetimeStat(const char* name, std::int32_t delta)
{
    if (Save() != nullptr)
        Save()->AddStat(name, HashNameLower(name), delta, true, true);
}

const std::vector<Brimsel::Entity*>& Listed(std::int32_t type) { return EntityManager::GetInstance().GetList(type); }

// A draw of 0 to 524286 out of 524287.
float ScatterDraw() { return static_cast<float>(GlobalRandom.NextInt(524287)) / 524287.0f; }

// Keeps a count of days in a row for each game mode. With the last game on day 100 and a streak of
// 4, a game on day 101 makes it 5, another on day 100 leaves it at 4, and one on day 103 starts
// again at 1. A streak of 0 becomes 1 whatever the last day was.
void CountDayStreak()
{
    std::tm now{};
    GetLocalDateTime(&now);
    // Covers 2:00 to 4:59 local time, and is counted before the mode check, so it does not depend
    // on the mode.
    if (now.tm_hour >= 2 && now.tm_hour <= 4)
        AddLifetimeStat("games_at_grave_yard_time", 1);
    SaveData* save = Save();
    const std::int32_t mode = g_globals.gameMode;
    // The mode indexes both the name table and dayOfLastGame below, so it has to be in range
    // first.
    if (save == nullptr || mode < 0 || mode >= kSaveModeCount)
        return;
    const std::int32_t day = DayNumberOf(now);
    char name[32];
    std::snprintf(name, sizeof name, "%s_days", GameModeNames[static_cast<std::size_t>(mode)]);
    // A reference, so the assignment at the end of the function changes the save data itself.
    std::int32_t& lastDay = save->dayOfLastGame[static_cast<std::size_t>(mode)];
    const std::uint32_t hash = HashNameLower(name);
    if (lastDay == day - 1) {
        save->AddStat(name, hash, 1, true, true);
    } else {
        const std::int32_t streak = save->GetStat(hash);
        if (streak != 0 && lastDay != day)
            save->SetStat(name, 1);
        else if (streak == 0)
            save->AddStat(name, hash, 1, true, true);
    }
    // Must come last, because the branches above compare against the previous day.
    lastDay = day;
}

// The snapshot of every entity in play, for the save: fruit first, then
// bombs, then blasts.
void GatherEntities(SaveData& copy)
{
    copy.savedEntities.clear();
    const std::int32_t fruitCount = GetFruitCount();
    for (Brimsel::Entity* entity : Listed(kEntityFruit)) {
        const auto* fruit = static_cast<const Fruit*>(entity);
        // Cut, menu and dead fruit are left out, so a resumed round brings back only fruit still
        // in play.
        if (fruit->m_sliced || fruit->m_menuButton != nullptr || fruit->m_isMenuFruit || fruit->HasFlags(kEntityDead))
            continue;
        // The values go in by position, velocity before position, and exchanging two vectors would
        // still compile.
        copy.savedEntities.push_back({fruit->m_velocity, fruit->m_position, fruit->m_acceleration, false,
                                      fruit->m_fruitType, fruit->m_throwDelay});
    }
    for (Brimsel::Entity* entity : Listed(kEntityBomb)) {
        const auto* bomb = static_cast<const Bomb*>(entity);
        if (bomb->m_menuButton != nullptr || bomb->HasFlags(kEntityDead))
            continue;
        // The fruit count, one past the last fruit index, marks a bomb for RestoreEntity. The
        // exploded flag goes along because it decides which of the two timers the last value is.
        copy.savedEntities.push_back({bomb->m_velocity, bomb->m_position, bomb->m_acceleration, bomb->m_exploded,
                                      fruitCount, bomb->m_exploded ? bomb->m_blastTimer : bomb->m_throwDelay});
    }
    for (Brimsel::Entity* entity : Listed(kEntityBlast)) {
        const auto* blast = static_cast<const BombBlast*>(entity);
        if (blast->HasFlags(kEntityDead))
            continue;
        // Type -1 marks a blast, which needs only its place and its time.
        copy.savedEntities.push_back({{}, blast->m_position, {}, false, -1, blast->m_time});
    }
}

// The round flow as the fruit and bombs see it.
class GameRoundFlowService : public RoundFlowService {
public:
    void GameOver(int reason, float delay) override { ::GameOver(static_cast<std::int32_t>(reason), delay); }
    void BombHit(float x, float y, float z) override { ::BombHit(x, y, z); }
    void StartBombFlash(float x, float y, float z) override { ::StartBombFlash(x, y, z); }
    void StartScreenFlash(const Vector3& at, Colour colour) override { ::StartScreenFlash(at.x, at.y, at.z, colour); }
    void ScatterFruitAndBombs() override { ::ScatterFruitAndBombs(); }
};

GameRoundFlowService g_roundFlowService;

}  // namespace

// Null becomes an empty string, since a std::string must not be assigned a null pointer.
void SetSaveVersion(const char* version) { g_saveVersion = version != nullptr ? version : ""; }

void InstallRoundFlowService(bool install) { SetRoundFlowService(install ? &g_roundFlowService : nullptr); }

// Only prepares the round: menu mode stays on and the pending flag waits for BeginNewGame to clear
// it.
void StartRound()
{
    g_globals.roundStartDelay = 0.1f;
    g_globals.roundStartPending = true;
    WaveManager::GetInstance().ClearTemporaryEntries(1.0f);
    g_globals.menuMode = true;
    if (SplatEntity* splats = GetSplatPool()) {
        for (int i = 0; i < GetSplatCount(); ++i) {
            // Caps the alpha without ever raising it: 0.6 drops to 0.15, while 0.1 stays 0.1.
            splats[i].m_alpha = std::min(splats[i].m_alpha, 0.15f);
            splats[i].m_fadeSpeed = 0.25f;
        }
    }
    // The cue is muted, not stopped, and the pointer is kept.
    if (g_gameState.fuseCue != nullptr)
        Brimsel::SoundManagerPC::GetInstance().SetCueVolume(g_gameState.fuseCue, 0.0f);
    PlayGameCue("Game-start");
}

void BeginNewGame()
{
    RoundScreens& screens = GetRoundScreens();
    screens.SetMainScreenStateTime(0.5f);
    g_globals.score = 0;
    if (Save() != nullptr) {
        // Empties the four game over slots, so the next GameOver passes on -1 for each instead of
        // choices from a restored game.
        Save()->goHead = -1;
        Save()->goBody = -1;
        Save()->goFruit = -1;
        Save()->goFact = -1;
    }
    g_globals.levelStartCoins = g_globals.coins;
    // Has to run before roundStartPending is lowered below. While the flag is up, ClearPlayfield
    // marks the fruit as sliced and moves them away; with it down, each uncut fruit would be hit
    // and split first.
    ClearPlayfield();
    KillAllBlasts();
    WaveManager::GetInstance().Reset(true);
    g_globals.menuSlide = 0.0f;
    g_globals.menuMode = false;
    g_globals.roundStartPending = false;
    screens.SetMainScreenState(kMainScreenInPlay);
}

void ResetRound()
{
    WaveManager::GetInstance().ClearTemporaryEntries(1.0f);
    g_globals.menuMode = true;
    GetRoundScreens().SetMainScreenStateTime(0.5f);
    GetRoundScreens().SetMainScreenState(0);
    g_globals.score = 0;
}

void PauseGame(bool force)
{
    RoundScreens& screens = GetRoundScreens();
    // An unforced pause needs both a pause screen and running gameplay; force skips both tests.
    if (!force && (!screens.HasPauseScreen() || !screens.IsGameplayActive()))
        return;
    g_globals.menuSlide = 0.0f;
    screens.OpenPauseMenu();
    g_globals.paused = true;
    // A resume asked for before this pause (the window coming back while
    // the menus were up) must not end it.
    g_gameState.resumeRequested = false;
    g_globals.menuMode = false;
    screens.MoveMainScreenAway();
    // A forced pause can come from another screen state, and SaveGame keeps a session resumable
    // only in this one.
    screens.SetMainScreenState(kMainScreenInPlay);
    screens.ForcedPauseControls();
    PreloadRoundCues();
}

void StartBombFlash(float x, float y, float z)
{
    RoundScreens& screens = GetRoundScreens();
    // While the main screen is opening the call does nothing, not even the sound.
    if (screens.HasMainScreen() && screens.GetMainScreenState() == kMainScreenOpening)
        return;
    PlayGameCue("menu-bomb");
    g_globals.bombCountdown = 2.0f;
    g_gameState.bombFlashCentre = {x, y, z};
    // Besides ending no round, a flash-only countdown is left out of the save outside arcade mode.
    g_gameState.flashOnly = true;
}

void BombHit(float x, float y, float z)
{
    // GameOver turns menu mode on, so a bomb hit after the end neither counts nor restarts the
    // countdown.
    if (g_globals.menuMode)
        return;
    AddLifetimeStat("bomb", 1);
    g_globals.bombCountdown = 3.2f;
    if (g_globals.camera != nullptr)
        g_globals.camera->Shake(x, y, z, 1.6f, 2.0f);
    g_gameState.bombFlashCentre = {x, y, z};
    // An earlier menu flash may have left this true, which would keep the hit from ending the
    // round.
    g_gameState.flashOnly = false;
    PlayGameCue("Bomb-explode");
}

void StartScreenFlash(float, float, float, Colour colour)
{
    // A new flash replaces a running one, as both colour and timer are overwritten.
    g_gameState.screenFlashColour = colour;
    g_globals.screenFlashTimer = 0.5f;
}

void ScatterFruitAndBombs()
{
    for (Brimsel::Entity* entity : Listed(kEntityFruit)) {
        auto* fruit = static_cast<Fruit*>(entity);
        // The flag lets each fruit be thrown once; a second call leaves its flight alone.
        if (fruit->m_scattered)
            continue;
        fruit->m_scattered = true;
        fruit->m_flies = true;  // a menu fruit held still is thrown too
        const float r1 = ScatterDraw();
        const float r2 = ScatterDraw();
        const float side = fruit->m_position.x < 0.0f ? -1.0f : 1.0f;
        // The sign comes from the side the fruit is on, so it flies outwards. A draw r2 of 0.2
        // gives 10 * 0.2 - 5 = -3, taken as 3: a fruit at x = -50 gets -3, one at x = 50 gets 3.
        // The upward speed lies between 0 and 5.
        fruit->m_velocity = {std::fabs(10.0f * r2 - 5.0f) * side, 5.0f * r1, 0.0f};
        // The second half has its own velocity and would otherwise keep its old one.
        fruit->m_half2Velocity = fruit->m_velocity;
    }
    for (Brimsel::Entity* entity : Listed(kEntityBomb)) {
        auto* bomb = static_cast<Bomb*>(entity);
        if (bomb->m_scattered)
            continue;
        bomb->m_scattered = true;
        bomb->m_flies = true;
        const float r1 = ScatterDraw();
        const float r2 = ScatterDraw();
        // Unlike fruit, a bomb keeps the sign of the draw, so it may cross the screen: 0.2 gives
        // -3 on either side.
        bomb->m_velocity = {10.0f * r2 - 5.0f, 5.0f * r1, 0.0f};
    }
}

// Moves bombs and fruit far below the screen rather than deleting them, then runs one update of
// length 0 on each, so they react to the new place without time passing.
void ClearPlayfield()
{
    for (SlashEntity* slash : GetTouchSlashes()) {
        if (slash != nullptr)
            slash->ResetTrail();
    }
    const float below = -1.5f * GetVirtualScreenHeight();
    for (Brimsel::Entity* entity : Listed(kEntityBomb)) {
        auto* bomb = static_cast<Bomb*>(entity);
        bomb->m_position.y = below;
        bomb->m_velocity.y = -1.5f;
        bomb->m_blastTimer = 0.2f;
        bomb->Update(0.0f);
    }
    for (Brimsel::Entity* entity : Listed(kEntityFruit)) {
        auto* fruit = static_cast<Fruit*>(entity);
        fruit->SetThrowDelay(0.0f);
        // At a round start the fruit are marked as cut beforehand, which skips the hit and the
        // split below.
        if (g_globals.roundStartPending)
            fruit->m_sliced = true;
        if (!fruit->m_sliced) {
            Vector3 v{g_gameState.bombFlashCentre.x - fruit->m_position.x,
                      g_gameState.bombFlashCentre.y - fruit->m_position.y,
                      g_gameState.bombFlashCentre.z - fruit->m_position.z};
            // Limits the push towards the flash centre to a length of 20 by comparing squares, 400
            // being 20 * 20. An offset of {30, 40, 0} has length 50 and becomes {12, 16, 0}, while
            // {3, 4, 0} stays as it is. A zero offset never reaches Normalize.
            if (v.x * v.x + v.y * v.y + v.z * v.z > 400.0f) {
                v.Normalize();
                v = {v.x * 20.0f, v.y * 20.0f, v.z * 20.0f};
            }
            fruit->OnHit(nullptr, 0, 0, &v);
            fruit->Split();
        }
        fruit->m_position.y = below;
        fruit->m_velocity.y = -1.5f;
        // The second half has a position of its own and would stay on screen if only the first
        // were moved.
        fruit->m_half2Position.y = below;
        fruit->m_half2Velocity.y = -1.5f;
        fruit->Update(0.0f);
    }
}

void KillAllBlasts()
{
    // Only adds a flag bit to each blast; the other flags and the list itself stay as they are.
    for (Brimsel::Entity* entity : Listed(kEntityBlast))
        entity->m_flags |= kEntityReserve;
}

void GameOver(std::int32_t reason, float delay)
{
    g_globals.menuMode = true;
    DropAllFruit(false);
    RemovePendingBombs();
    SaveData* save = Save();
    std::array<std::int32_t, 4> slots = {-1, -1, -1, -1};
    if (save != nullptr) {
        // The slots are copied out before they are reset, so choices from a saved game are handed
        // over once and not used again for the next one.
        slots = {save->goHead, save->goBody, save->goFruit, save->goFact};
        save->goHead = save->goBody = save->goFruit = save->goFact = -1;
    }
    // RestoreRoundState passes only reasons above -1, so bringing back a saved game over does not
    // count the day a second time.
    if (reason == -1)
        CountDayStreak();
    GetRoundScreens().ShowGameOver(reason, delay, slots);
}

void RestoreRoundState(std::int32_t gameOverState, float gameOverTime, float menuSlide, float countdown)
{
    RoundScreens& screens = GetRoundScreens();
    if (g_globals.gameMode == GameMode::ARCADE || g_globals.gameMode == GameMode::ZEN)
        screens.ResetElapsedTime();
    screens.MoveMainScreenAway();
    screens.SetMainScreenState(kMainScreenInPlay);
    g_globals.bombCountdown = countdown;
    g_globals.menuMode = false;
    g_globals.menuSlide = menuSlide;
    // SaveGame writes -1 for both values when there is no game over to bring back. The call must
    // follow the menuMode assignment above, because GameOver turns menu mode on again.
    if (gameOverState > -1 && gameOverTime > -1.0f)
        GameOver(gameOverState, gameOverTime);
    // The restored countdown is treated as a bomb hit, not as a menu flash.
    g_gameState.flashOnly = false;
    screens.ForcedPauseControls();
}

// Returns true only if the items, the save data and the system settings, where present, were all
// written. A failure does not stop the later writes.
bool SaveGame(bool withSession)
{
    g_gameState.saveInProgress = true;
    RoundScreens& screens = GetRoundScreens();
    bool written = ItemManager::GetInstance().Save(g_saveVersion.c_str());

    SaveData* live = Save();
    if (live != nullptr) {
        // The round's values go into a copy, so saving in the middle of play leaves the live save
        // data unchanged.
        SaveData copy = *live;
        copy.misses = g_globals.misses;
        copy.score = g_globals.score;
        copy.mode = g_globals.gameMode;
        copy.hasDropped = g_globals.hasDropped;
        copy.consecutiveType = GetFruitStreak().fruit;
        copy.consecutiveCount = GetFruitStreak().length;
        copy.criticalChance = g_globals.criticalCounter;

        const bool mainInPlay = screens.GetMainScreenState() == kMainScreenInPlay;
        // Arcade keeps the countdown only in play with the menu slid away; the other modes keep it
        // unless it is just a flash.
        if (g_globals.gameMode == GameMode::ARCADE)
            copy.goBombHitTime = g_globals.menuSlide < 0.01f && g_globals.bombCountdown > 0.0f && mainInPlay
                ? g_globals.bombCountdown
                : 0.0f;
        else
            copy.goBombHitTime =
                g_globals.bombCountdown > 0.0f && !g_gameState.flashOnly ? g_globals.bombCountdown : 0.0f;

        const GameOverSnapshot over = screens.GetGameOverSnapshot();
        const bool haveScreen = screens.HasGameOverScreen();
        // State 0 is kept at any menu slide, states up to 6 only until the slide reaches 1: state
        // 3 is saved at a slide of 0.4 but not at 1. A pending round start rules out both.
        if (haveScreen && !g_globals.roundStartPending &&
            (over.state == 0 || (over.state <= 6 && g_globals.menuSlide < 1.0f))) {
            copy.goState = over.state;
            copy.goTime = over.stateTime;
            copy.goTransition = g_globals.menuSlide;
            copy.goHead = over.slots[0];
            copy.goBody = over.slots[1];
            copy.goFruit = over.slots[2];
            copy.goFact = over.slots[3];
            copy.goShowHighScore = over.showHighScore;
            copy.goSetScore = over.setScore;
        } else {
            copy.goTime = -1.0f;
            copy.goState = -1;
            copy.goHead = copy.goBody = copy.goFruit = copy.goFact = -1;
            copy.goTransition = 0.0f;
            copy.goShowHighScore = false;
            copy.goSetScore = false;
            // A game over screen past that point, or a round about to start, leaves nothing to
            // return to. With neither, the flag keeps its value, as this is ordinary play.
            if (haveScreen || g_globals.roundStartPending)
                copy.sessionResumable = false;
        }
        if (g_globals.camera != nullptr) {
            copy.shakeTime = g_globals.camera->m_shakeTimer;
            copy.shakeMaxTime = g_globals.camera->m_shakeDuration;
        }
        if (copy.sessionResumable && !mainInPlay)
            copy.sessionResumable = false;
        if (withSession) {
            WaveManager::GetInstance().SaveWaveState(copy);
            GatherEntities(copy);
            PowerUpManager::GetInstance().SaveActivePowers(copy.savedPowers);
        } else {
            // Without a session the copy must not offer one, so the powers held over from the live
            // data go too.
            copy.sessionResumable = false;
            copy.savedPowers.clear();
        }
        // Added to the copy only, so the live counts do not rise with each save.
        if (!g_globals.soundOn)
            copy.AddStat("soundOff", HashNameLower("soundOff"), 1, false, true);
        if (!g_globals.musicOn)
            copy.AddStat("musicOff", HashNameLower("musicOff"), 1, false, true);
        // The save stands left of &&, so it runs even when an earlier write failed.
        written = copy.Save(g_saveVersion.c_str()) && written;
    }
    if (g_globals.systemSettings != nullptr)
        written = g_globals.systemSettings->Save(g_saveVersion.c_str()) && written;
    g_gameState.saveInProgress = false;
    return written;
}
