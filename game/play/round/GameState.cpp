/*
 * Sets up, advances, draws and tears down the playing state, which the menu and the rounds share.
 * Init builds the entity world and its services once, and Exit takes them down again so that Init
 * can run anew. Update passes one time step through input, sound, play, particles, camera and
 * controls, splitting it into differently scaled steps on the way. Draw paints from back to front
 * and also completes a requested resume. The countdowns in g_globals and g_gameState decide which
 * parts of a frame run.
 */
#include "game/play/round/GameState.h"

#include "engine/input/InputManager.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/sound/SoundManagerPC.h"
#include "game/play/blade/FadingTrails.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/coins/Coin.h"
#include "game/play/effects/SliceEffects.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/entities/EntityMemory.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/input/GameInputActions.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/powerups/GamePowers.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/round/GameWaveWorld.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/round/RoundScreens.h"
#include "game/play/slicing/SlicingSetup.h"
#include "game/play/splats/SplatEntity.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/items/GameBackground.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"

#include <algorithm>
#include <cmath>
#include <memory>

GameStateVariables g_gameState;

namespace {

constexpr float kControlStep = 1.0f / 60.0f;
constexpr int kReserveEach = 30;
constexpr std::size_t kEntityHeapBytes = 0x20000;

std::unique_ptr<EntityMemory> g_entityMemory;

LogoSource g_logoSource = nullptr;

Brimsel::DisplayManagerPC& Display() { return Brimsel::DisplayManagerPC::Instance(); }

float MasterVolume() { return g_globals.soundEffectPool != nullptr ? g_globals.soundEffectPool->master : 1.0f; }

void SetCategoryVolume(const char* category, float volume)
{
    Brimsel::SoundManagerPC::GetInstance().SetCategoryVolume(category, volume);
}

// Slashes still receive real time during a pause, while the shared slash state and the waves are
// called with a step of zero. Empty touch slots are skipped.
void UpdateSlashesWhilePaused(float dt)
{
    UpdateSlashShared(0.0f);
    for (SlashEntity* slash : GetTouchSlashes()) {
        if (slash != nullptr) {
            slash->Update(dt);
            slash->PostUpdate(dt);
        }
    }
    WaveManager::GetInstance().Update(0.0f);
}

void UpdateControls(float controlDt)
{
    RoundScreens& screens = GetRoundScreens();
    if (!g_globals.fastForward) {
        screens.UpdateControls(controlDt);
    } else if (controlDt > 0.0f) {
        // A fast-forwarded step is cut into pieces of at most 1/60, so controls do not see one
        // large jump: 0.04 becomes two full steps and a rest of about 0.007. A negative step gives
        // no call, and zero gives one.
        for (float remaining = controlDt; remaining > 0.0f; remaining -= kControlStep)
            screens.UpdateControls(std::min(remaining, kControlStep));
    } else if (controlDt == 0.0f) {
        screens.UpdateControls(0.0f);
    }
}

// One cue is started at the first bomb above height 0 and then kept. Its volume follows the
// highest bomb, so a height of 25 gives a quarter of the master volume and 100 or more gives all
// of it. When no bomb qualifies it is muted, not stopped; Exit stops it.
void UpdateFuseCue()
{
    const float level = HighestBombHeight();
    Brimsel::SoundManagerPC& sound = Brimsel::SoundManagerPC::GetInstance();
    if (!g_globals.menuMode && level > 0.0f && !g_globals.paused) {
        if (g_gameState.fuseCue == nullptr)
            g_gameState.fuseCue = PlaySoundCue(0.0f, 1.0f, {}, "Bomb-Fuse", g_globals.soundEffectPool);
        if (g_gameState.fuseCue != nullptr)
            sound.SetCueVolume(g_gameState.fuseCue, std::clamp(level / 100.0f, 0.0f, 1.0f) * MasterVolume());
    } else if (g_gameState.fuseCue != nullptr) {
        sound.SetCueVolume(g_gameState.fuseCue, 0.0f);
    }
}

// The world matrix: a scale, then a move.
void PlaceWorld(const Vector3& scale, const Vector3& move)
{
    MatrixManager::World().LoadIdentity();
    MatrixManager::ScaleWorld(scale);
    MatrixManager::TranslateWorld(move);
    MatrixManager::Apply(true);
}

void ApplyCamera(CameraView view)
{
    if (g_globals.camera != nullptr)
        g_globals.camera->Apply(view);
}

void EnsureFlashTexture()
{
    // If the load gives nothing, the next call tries again.
    if (!g_gameState.flashTexture)
        g_gameState.flashTexture = LoadLocalisedTexture("flash.tex");
}

void BindOrNone(const Brimsel::SmartPtr<Brimsel::Texture>& texture)
{
    if (texture)
        texture->Bind();
}

void UnbindOrNone(const Brimsel::SmartPtr<Brimsel::Texture>& texture)
{
    if (texture)
        texture->Unbind();
}

// Clamping comes before the conversion because a negative float has no defined unsigned value, and
// a result above 255 would spill into the neighbouring colour channel once shifted.
std::uint32_t ClampByte(float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 255.0f)); }

void DrawLogo()
{
    const float t = g_gameState.logoTimer;
    if (!(t > 0.0f) || !g_gameState.logoTexture)
        return;
    ApplyCamera(CameraView::Neutral);
    g_gameState.logoTexture->Bind();
    float k = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    // From 1 down to 0.5 the picture grows and darkens: at 0.75 the scale k is 1.25 and the
    // brightness b is 0.5. Below 0.5 it is black at normal scale and fades out, so 0.25 gives half
    // alpha.
    if (t < 1.0f && t > 0.5f) {
        k = 1.0f + (2.0f - 2.0f * t) * (2.0f - 2.0f * t);
        b = 2.0f * t - 1.0f;
    } else if (t <= 0.5f) {
        b = 0.0f;
        a = 2.0f * t;
    }
    PlaceWorld({k * GetVirtualScreenWidth(), k * GetVirtualScreenHeight(), 0.0f}, {});
    const std::uint32_t grey = ClampByte(255.0f * b);
    DrawQuadUVARGB(ClampByte(255.0f * a) << 24 | grey << 16 | grey << 8 | grey, 0.0f, 1.0f, 0.125f, 0.875f);
    g_gameState.logoTexture->Unbind();
}

void DrawScreenFlash()
{
    // Called before the early return, so the texture is loaded while the flash is still waiting
    // and not on its first visible frame.
    EnsureFlashTexture();
    const float f = g_globals.screenFlashTimer;
    if (!(f < 0.5f))
        return;
    // The quad opens over the first 0.1 of the last half second: at 0.45 k is 0.5 and s is 7500,
    // which is then capped at the screen size. Alpha shrinks with the timer, so a colour alpha of
    // 200 shows as 80 at 0.4.
    const float k = std::clamp((0.5f - f) / 0.1f, 0.0f, 1.0f);
    const float s = 15000.0f * k;
    BindOrNone(g_gameState.flashTexture);
    PlaceWorld({std::min(GetVirtualScreenWidth(), s), std::min(GetVirtualScreenHeight(), s), 1.0f}, {});
    const std::uint32_t alpha = g_gameState.screenFlashColour.GetAlpha();
    const auto shown =
        static_cast<std::uint32_t>(std::clamp(static_cast<float>(alpha) * f, 0.0f, static_cast<float>(alpha)));
    DrawQuad(Colour((g_gameState.screenFlashColour.argb & 0x00FFFFFFu) | shown << 24));
    UnbindOrNone(g_gameState.flashTexture);
}

void DrawBombFlash()
{
    EnsureFlashTexture();
    const float b = g_globals.bombCountdown;
    if (!(b < 2.0f))
        return;
    // Grows from nothing at 2 to full size at 1.55; at 1.775 k is 0.5. Alpha stays at 255 until
    // the countdown drops below 1, so the quad is at full size and alpha when the playfield is
    // cleared at 1.5.
    const float k = std::clamp(1.0f - (b - 1.55f) / 0.45f, 0.0f, 1.0f);
    const float s = 20000.0f * k;
    BindOrNone(g_gameState.flashTexture);
    PlaceWorld({s, s, 1.0f}, g_gameState.bombFlashCentre);
    DrawQuad(Colour(ClampByte(255.0f * b) << 24 | 0x00FFFFFFu));
    UnbindOrNone(g_gameState.flashTexture);
}

// The equipped blade's loop follows the strongest slash of the frame while
// play runs.
void FollowSwipeLevel(float level)
{
    if (!g_globals.paused)
        ItemManager::GetInstance().ApplyBladeLoopVolume(level);
}

// The manager gives up its entities and blocks before the heap object is destroyed, so nothing it
// holds outlives that memory.
void ReleaseEntityHeapSpace()
{
    EntityManager& entities = EntityManager::GetInstance();
    entities.Clear();
    entities.ReleaseOwnedBlocks();
    entities.Shutdown();
    g_entityMemory.reset();
}

}  // namespace

void SetLogoSource(LogoSource source) { g_logoSource = source; }

// Exactly one touch in phase 1 or 2 must be down while the pointer is pressed; a second finger
// makes this false. Update uses it to speed up fast forward.
bool IsSingleTouchTap()
{
    if (!g_globals.pointerPressed)
        return false;
    int down = 0;
    for (const TouchPoint& touch : g_globals.touchPoints)
        down += touch.phase == 1.0f || touch.phase == 2.0f ? 1 : 0;
    return down == 1;
}

bool IsBombFlashInSecondHalf() { return g_globals.bombCountdown < 1.0f; }

void PreloadRoundCues() { g_gameState.roundCuesPreloaded = true; }

void PreloadArcadeCues() { g_gameState.arcadeCuesPreloaded = true; }

void UpdateBombCountdown(float previousCountdown)
{
    // Comparing both sides of the step makes the clearing happen once, in the frame that passes
    // 1.5, however large the step: 1.52 to 1.47 triggers it and 1.47 to 1.42 does not.
    if (previousCountdown > 1.5f && g_globals.bombCountdown <= 1.5f)
        ClearPlayfield();
    if (g_globals.bombCountdown > 0.0f && g_globals.bombCountdown < 1.55f)
        KillAllBlasts();
}

void ShrinkPlayfieldEntities()
{
    // For delays from 0.1 down to 0. At 0.05 the share is 0.5 and t is 0.25, so entities stand at
    // 75 percent of their size. Scaling from the base scale keeps the shrinking from compounding
    // over frames.
    const float share = (0.1f - g_globals.roundStartDelay) / 0.1f;
    const float t = share * share;
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityBomb)) {
        auto* bomb = static_cast<Bomb*>(entity);
        bomb->m_scale = {bomb->m_baseScale.x * (1.0f - t), bomb->m_baseScale.y * (1.0f - t),
                         bomb->m_baseScale.z * (1.0f - t)};
        bomb->m_velocity = {};
    }
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        auto* fruit = static_cast<Fruit*>(entity);
        fruit->m_scale = {fruit->m_baseScale.x * (1.0f - t), fruit->m_baseScale.y * (1.0f - t),
                          fruit->m_baseScale.z * (1.0f - t)};
        fruit->m_velocity = {};
        fruit->m_half2Velocity = {};
    }
}

// The music level carries a sign: below zero it belongs to the menu track and above zero to the
// round track, and its size is the loudness. Moving through zero therefore fades one track out
// before the other starts. currentMusic holds -1, 1 or 0 for none yet, so a track is started once
// per change.
void UpdateGameMusic(float dt)
{
    const float r = 4.0f * dt;
    const bool fruitInPlay = !EntityManager::GetInstance().GetList(kEntityFruit).empty();
    // Preloading waits until the menu has slid away and, while the menu track still sounds, until
    // no fruit is left.
    if (g_globals.menuSlide >= 0.0f && (g_gameState.musicLevel >= 0.0f || !fruitInPlay)) {
        if (!g_gameState.roundCuesPreloaded) {
            g_gameState.roundCuesDelay -= r;
            if (g_gameState.roundCuesDelay <= 0.0f)
                PreloadRoundCues();
        }
        if (g_globals.gameMode == GameMode::ARCADE && !g_gameState.arcadeCuesPreloaded) {
            g_gameState.arcadeCuesDelay -= r;
            if (g_gameState.arcadeCuesDelay <= 0.0f)
                PreloadArcadeCues();
        }
    }

    const float before = g_gameState.musicLevel;
    float& level = g_gameState.musicLevel;
    Brimsel::SoundManagerPC& sound = Brimsel::SoundManagerPC::GetInstance();
    if (g_globals.musicOn) {
        if (g_globals.menuSlide < 0.0f) {
            level = std::max(level - r, -1.0f);
            if (level < 0.0f && g_gameState.currentMusic != -1) {
                g_gameState.currentMusic = -1;
                sound.PlayMusic("Music-menu");
            }
        } else if (level < 0.0f && fruitInPlay) {
            // Fruit from the menu holds back the round track: the menu track fades faster than
            // usual but stops at -0.001, just short of the sign change, until the fruit list is
            // empty.
            level = std::min(level + 1.6f * r, -0.001f);
        } else {
            level = std::min(level + r, 0.55f * MasterVolume());
            if (level > 0.0f && g_gameState.currentMusic != 1) {
                g_gameState.currentMusic = 1;
                sound.PlayMusic("background");
            }
        }
    } else if (level > 0.0f) {
        // With music off the level moves to zero from either side and stays there, without a
        // change of track.
        level = std::max(level - r, 0.0f);
    } else if (level < 0.0f) {
        level = std::min(level + r, 0.0f);
    }

    // The category volume is set just when the level moved and a track has been chosen. A level of
    // -0.5 with a saved volume of 40 gives 0.2.
    if (g_gameState.currentMusic != 0 && level != before) {
        const float saved = g_globals.saveData != nullptr ? static_cast<float>(g_globals.saveData->musicVolume) : 40.0f;
        g_gameState.musicVolume = std::fabs(level) * saved / 100.0f;
        SetCategoryVolume("Music", g_gameState.musicVolume);
    }
}

namespace GameState {

void Init(int)
{
    // A second call without an Exit between would build the heap, services and reserve entities
    // again.
    if (g_gameState.initialised)
        return;
    RoundScreens& screens = GetRoundScreens();
    screens.CreateControls();
    if (!GetGameBackground())
        LoadGameBackground(nullptr);
    g_globals.paused = false;
    g_gameState.resumeRequested = false;
    g_gameState.initialised = true;
    // -1 is the menu end of the slide; Update and the music code treat values below zero as the
    // menu.
    g_globals.menuSlide = -1.0f;
    g_globals.menuMode = true;

    // The heap, the manager and its factory have to be in place before the first Create call
    // further down.
    g_entityMemory = std::make_unique<EntityMemory>(kEntityHeapBytes);
    SetUpSlicing();
    EntityManager& entities = EntityManager::GetInstance();
    entities.Init();
    entities.SetFactory(EntityManager::Factory(&CreateEntityByType));
    entities.SetTypeNameResolver(EntityManager::TypeNameResolver(&EntityTypeTable));
    InstallGameWaves(true);
    InstallGamePowers(true);
    InstallRoundFlowService(true);
    GetSlashHooks().swipeSoundLevel = Brimsel::Delegate1<void, float>(&FollowSwipeLevel);
    WaveManager::GetInstance().Load();
    RegisterGameInputActions();
    // Creates up to 90 entities ahead of play, 30 of each type, and marks them as reserve. A type
    // that cannot be created is skipped.
    for (int i = 0; i < kReserveEach; ++i) {
        for (std::int32_t type : {kEntityFruit, kEntityBomb, kEntityBlast}) {
            if (Brimsel::Entity* entity = entities.Create(type))
                entity->m_flags |= kEntityReserve;
        }
    }
    CreateSplatPool();
    // Saved waves and powers are restored last in the world set-up, once waves are loaded and the
    // entity and splat pools exist.
    WaveManager::GetInstance().RestoreSession();
    RestoreSavedPowers();

    Brimsel::SoundManagerPC& sound = Brimsel::SoundManagerPC::GetInstance();
    sound.Init();
    // The level chosen before the engine existed reaches it now.
    sound.SetMusicVolume(sound.GetMusicVolume());
    const float saved = g_globals.saveData != nullptr ? static_cast<float>(g_globals.saveData->sfxVolume) : 50.0f;
    const float volume = g_globals.soundOn ? saved / 100.0f : 0.0f;
    SetCategoryVolume("Default", volume);
    g_gameState.effectsVolume = volume;
}

// Inside, dt is the step after any speed-up, while cameraDt and controlDt start equal to it and
// may part from it. An inactive frame leaves entities and countdowns still but goes on with sound,
// particles, camera and controls.
void Update(float dt, bool active)
{
    RoundScreens& screens = GetRoundScreens();
    screens.AppendPendingControl();
    AgeTouchPoints();

    if (g_gameState.logoTimer > 0.0f) {
        if (!g_gameState.logoTexture && g_logoSource != nullptr)
            g_gameState.logoTexture = g_logoSource();
        // The timer takes real time at double rate, so a value of 2 lasts one second. After that
        // dt becomes zero, which freezes the rest of the frame behind the logo, and devices are
        // not polled until it has gone.
        g_gameState.logoTimer = std::max(g_gameState.logoTimer - 2.0f * dt, 0.0f);
        dt = 0.0f;
        g_globals.frameTime = 0.0f;
        if (g_gameState.logoTimer <= 0.0f)
            g_gameState.logoTexture = Brimsel::SmartPtr<Brimsel::Texture>();
    } else {
        Brimsel::InputManager::GetInstance().PollDevices(dt);
    }

    Brimsel::SoundManagerPC::GetInstance().Update(dt);
    if (g_globals.soundEffectPool != nullptr)
        g_globals.soundEffectPool->Update();
    UpdateGameMusic(dt);
    ItemManager::GetInstance().UpdateBladeSounds(dt);

    SaveData* save = g_globals.saveData;
    float cameraDt = dt;
    float controlDt = dt;
    if (active) {
        // Cleared first and set again just in the branch without a bomb countdown, so a session is
        // not marked as resumable while a bomb is going off.
        if (save != nullptr)
            save->sessionResumable = false;
        if (g_globals.screenFlashTimer > 0.0f)
            g_globals.screenFlashTimer -= dt;
        // Reads the flag left by the previous frame before it is cleared below. The factor falls
        // back towards 1, at half the rate during fast forward: with a step of 0.02, 3 becomes 2.9
        // instead of 2.8.
        const float rate = g_globals.fastForward ? 5.0f : 10.0f;
        g_gameState.speedFactor =
            g_gameState.speedFactor - rate * dt > 1.0f ? g_gameState.speedFactor - rate * dt : 1.0f;
        // Fast forward is a request for one frame; whoever wants it to go on has to set it again.
        g_globals.fastForward = false;

        // Kept from before the speed-up, so slashes and splats run at normal pace even in fast
        // forward.
        const float raw = dt;
        dt *= g_gameState.speedFactor;
        g_globals.frameTime *= g_gameState.speedFactor;
        cameraDt = dt;
        controlDt = dt;
        UpdateSlashShared(raw);
        UpdateSplats(raw);

        // Stays zero during a bomb countdown, which holds entities still, except in the menu,
        // where they go on moving.
        float entityDt = 0.0f;
        if (g_globals.bombCountdown > 0.0f) {
            if (!g_gameState.flashOnly)
                g_globals.fastForward = true;
            const float previous = g_globals.bombCountdown;
            g_globals.bombCountdown -= dt;
            // In Arcade the countdown runs at double speed until the slide has reached 1.
            if (g_globals.gameMode == GameMode::ARCADE && g_globals.menuSlide < 1.0f)
                g_globals.bombCountdown -= dt;
            if (g_globals.bombCountdown > 1.55f) {
                // Camera time runs backwards until the countdown reaches 1.55 and then forwards at
                // double speed.
                cameraDt = -cameraDt;
            } else {
                UpdateBombCountdown(previous);
                cameraDt = 2.0f * cameraDt;
            }
            // The same crossing test as in UpdateBombCountdown, so the game ends once, in the
            // frame that clears the playfield. A countdown in the menu or one that is just a flash
            // ends no game.
            if (g_globals.bombCountdown <= 1.5f && previous > 1.5f && !g_globals.menuMode && !g_gameState.flashOnly)
                GameOver(-1, -1.0f);
            // Set to zero after the tests above have used the unclamped value; at zero the next
            // frame goes back to normal play.
            if (g_globals.bombCountdown < 0.0f)
                g_globals.bombCountdown = 0.0f;
            if (g_globals.menuSlide < 0.0f)
                entityDt = controlDt;
        } else {
            if (save != nullptr)
                save->sessionResumable = true;
            WaveManager::GetInstance().Update(dt);
            entityDt = WaveManager::GetInstance().GetSpeedScale() * controlDt;
            // In the menu a speed scale of zero would freeze the entities, so they take the plain
            // step. In a round, zero does stop them.
            if (entityDt == 0.0f && g_globals.menuSlide < 0.0f)
                entityDt = controlDt;
        }
        EntityManager::GetInstance().Update(entityDt);
    } else {
        g_globals.fastForward = false;
        // A pause is lifted once the slide has settled at either end, unless the pause screen is
        // in state 3.
        if (std::fabs(g_globals.menuSlide) > 0.999f && screens.GetPauseScreenState() != 3)
            g_globals.paused = false;
        else if (g_globals.paused && save != nullptr)
            save->sessionResumable = true;
        UpdateSlashesWhilePaused(dt);
    }

    g_gameState.particleTimeScale = 1.0f;
    float speed = WaveManager::GetInstance().GetSpeedScale();
    if (speed == 0.0f)
        speed = 1.0f;
    // Slow motion stretches particle time less than below 1 would speed it up: a speed of 0.5
    // gives 2, so emitters get half of dt, while a speed of 2 is held at 1.
    if (!g_globals.paused)
        g_gameState.particleTimeScale = std::max(1.0f / speed, 1.0f);
    ParticleManager::GetInstance().UpdateEmitters(dt / g_gameState.particleTimeScale, g_globals.paused);

    if (g_globals.camera != nullptr)
        g_globals.camera->Update(cameraDt);
    UpdateControls(controlDt);

    // Takes effect in the next frame. A single touch doubles the factor up to a limit of 5, as in
    // 1, 2, 4, 5 before the decay at the top of Update; without one it is just kept within that
    // limit.
    if (g_globals.fastForward)
        g_gameState.speedFactor = IsSingleTouchTap() ? std::min(g_gameState.speedFactor * 2.0f, 5.0f)
                                                     : std::min(g_gameState.speedFactor, 5.0f);
    Brimsel::NetworkManager::GetInstance().Update(dt);
    UpdateFuseCue();

    if (g_globals.roundStartPending) {
        if (g_globals.roundStartDelay > 0.0f) {
            ShrinkPlayfieldEntities();
            g_globals.roundStartDelay -= dt;
        }
        // Tested again after the subtraction, so the round begins in the same frame in which the
        // delay runs out, and at once if there was no delay.
        if (!(g_globals.roundStartDelay > 0.0f)) {
            BeginNewGame();
            g_globals.roundStartDelay = 0.0f;
        }
    }
}

void Draw(float time, bool draw)
{
    RoundScreens& screens = GetRoundScreens();
    Brimsel::DisplayManagerPC& display = Display();
    if (draw && display.IsDeviceReady()) {
        // Remembered because the tint is set to white after layer 1, so that bars, flashes and the
        // later layers appear untinted; it is put back before the logo is drawn.
        const Vector3 hudTint = screens.GetHudTint();
        const float w = GetVirtualScreenWidth();
        const float h = GetVirtualScreenHeight();
        // The background neither tests nor writes depth, so it cannot hide entities drawn after
        // it. Its quad is one unit larger than the screen in both directions.
        display.SetDepthWrite(false);
        display.SetDepthTest(false);
        display.SetAmbientColour(Colour(0xff000000u));
        ApplyCamera(CameraView::Camera);

        const Brimsel::SmartPtr<Brimsel::Texture> background = GetGameBackground();
        BindOrNone(background);
        MatrixManager::World().LoadIdentity();
        PlaceWorld({w + 1.0f, h + 1.0f, 0.0f}, {0.0f, 0.0f, -5999.0f});
        DrawQuadUV(Colour::FromTintedARGB(screens.GetWorldTint(), 0xffffffffu), 0.125f, 0.875f, 0.21875f, 0.78125f);
        UnbindOrNone(background);

        display.SetDepthWrite(true);
        display.SetDepthTest(true);
        ApplyCamera(CameraView::Camera);
        display.SetAmbientColour(Colour(0xffffffffu));
        EntityManager::GetInstance().Render();
        display.SetAmbientColour(Colour(0xff000000u));

        display.SetDepthTest(true);
        // From here on depth is tested but not written: splats, shadows and particles can be
        // hidden by entities but not by one another.
        display.SetDepthWrite(false);
        ApplyCamera(CameraView::Camera);
        screens.PreRenderControls(time);
        screens.DrawLayer(64);
        RenderSplats();
        DrawFruitShadows();
        FadingTrails::GetInstance().DrawAll();
        DrawBombBlasts();
        screens.DrawLayer(128);

        ParticleManager& particles = ParticleManager::GetInstance();
        ApplyCamera(CameraView::Camera);
        // Uses the same divisor as the emitters in Update, so drawn particles slow down with them.
        // The later pass for layer 1 takes the plain time instead.
        particles.Render(time / g_gameState.particleTimeScale, g_globals.paused, -1);
        // Without the depth test the order of the calls below decides what lies on top.
        display.SetDepthTest(false);
        ApplyCamera(CameraView::Neutral);
        for (SlashEntity* slash : GetTouchSlashes()) {
            if (slash != nullptr)
                slash->RenderTrail();
        }
        ApplyCamera(CameraView::Camera);
        particles.Render(time / g_gameState.particleTimeScale, g_globals.paused, 0);
        display.SetAmbientColour(Colour(0xffffffffu));
        // These effects advance here and not in Update, so they stand still in frames that are not
        // drawn.
        UpdateAndDrawSliceEffects(time);
        display.SetAmbientColour(Colour(0xff000000u));

        ApplyCamera(CameraView::Neutral);
        screens.DrawLayer(1);
        particles.Render(time, g_globals.paused, 1);
        screens.SetHudTint({1.0f, 1.0f, 1.0f});
        PowerUpManager::GetInstance().DrawBars();
        screens.DrawLayer(8);
        if (g_globals.screenFlashTimer > 0.0f)
            DrawScreenFlash();
        screens.DrawLayer(256);
        // Drawn after layer 256 and before 512, so the bomb flash covers the first and leaves the
        // second visible. The screen flash sits lower, under both.
        if (g_globals.bombCountdown > 0.0f)
            DrawBombFlash();
        ApplyCamera(CameraView::Camera);
        screens.DrawLayer(512);
        screens.SetHudTint(hudTint);
        if (g_gameState.logoTimer > 0.0f)
            DrawLogo();
    }
    // The resume waits for the end of drawing, so the whole frame is painted as paused. It also
    // happens when nothing was drawn, and a request made outside a pause stays pending.
    if (g_gameState.resumeRequested && g_globals.paused) {
        g_gameState.resumeRequested = false;
        g_globals.paused = false;
    }
    screens.DrawLayer(1024);
}

void Exit()
{
    // Done before the save so that coins still in play can be part of it.
    CollectAllCoins();
    RoundScreens& screens = GetRoundScreens();
    // Keeps an exit during a running save from starting another one.
    if (!g_gameState.saveInProgress) {
        screens.BeforeSaveControls();
        SaveGame(true);
    }
    if (g_gameState.fuseCue != nullptr) {
        StopSoundCue("Bomb-Fuse", g_gameState.fuseCue, g_globals.soundEffectPool);
        g_gameState.fuseCue = nullptr;
    }
    g_gameState.resumeRequested = false;
    // These are plain pointers to entities, so they are emptied before the entities are released
    // below.
    GetTouchSlashes().fill(nullptr);
    WaveManager::GetInstance().ClearWaveLists();
    g_gameState.flashTexture = Brimsel::SmartPtr<Brimsel::Texture>();
    ParticleManager::GetInstance().ReleaseAll();
    Brimsel::InputManager::GetInstance().RemoveBindings(0);
    InstallGamePowers(false);
    screens.DestroyControls();
    ReleaseEntityHeapSpace();
    InstallGameWaves(false);
    InstallRoundFlowService(false);
    // An empty delegate replaces the one set in Init, so slashes no longer call into this state
    // after it has closed.
    GetSlashHooks().swipeSoundLevel = Brimsel::Delegate1<void, float>();
    g_globals.paused = false;
    g_gameState.initialised = false;
    ReleaseGameBackground();
    g_gameState.logoTexture = Brimsel::SmartPtr<Brimsel::Texture>();
}

}  // namespace GameState
