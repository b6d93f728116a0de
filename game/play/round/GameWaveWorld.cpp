/*
 * Joins the wave logic to the running game with two adapters, one for each direction.
 * GameWaveWorld turns the waves' launch and restore requests into entities of the entity manager
 * and hands scoring, screen and camera calls to their owners, while GameWaveService passes
 * questions and spawn requests on to the wave manager. Neither class adds fields of its own; what
 * they change lives in the entities, the globals and the managers. InstallGameWaves connects or
 * disconnects both at once. In the launch methods the order matters, because they correct the new
 * entity with the scale and acceleration it has after Init.
 */
#include "game/play/round/GameWaveWorld.h"

#include "engine/core/Angle16.h"
#include "engine/core/NameHash.h"
#include "engine/core/WeightedTable.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/fruit/FruitInfo.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/round/RoundScreens.h"
#include "game/play/services/GameCues.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SaveSnapshots.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"

#include <algorithm>

namespace {

// Hands out the manager's own list by reference, not a copy, so a loop over it must not add or
// remove entities of that type.
const std::vector<Brimsel::Entity*>& Listed(std::int32_t type) { return EntityManager::GetInstance().GetList(type); }

// Takes the fruit or the bomb type only: whatever is not fruit is cast to Bomb, so a blast would
// be read through the wrong class.
bool AnyWaiting(std::int32_t type)
{
    for (Brimsel::Entity* entity : Listed(type)) {
        const float delay =
            type == kEntityFruit ? static_cast<Fruit*>(entity)->m_throwDelay : static_cast<Bomb*>(entity)->m_throwDelay;
        // A delay of 0 or less counts as thrown, and the first entity still waiting settles the
        // answer.
        if (delay > 0.0f)
            return true;
    }
    return false;
}

// The throw delay of a launch: none at -10 or below.
bool HasThrowDelay(const ThrowLaunch& launch) { return launch.delay > -10.0f; }
// Delays between -10 and 0 are raised to 0 before the fixed part is added, so a throw that has a
// delay waits at least 0.21: -3 gives 0.21 and 0.5 gives 0.71.
float ThrowDelay(const ThrowLaunch& launch) { return std::max(launch.delay, 0.0f) + 0.21f; }

GameWaveWorld g_gameWaveWorld;
GameWaveService g_gameWaveService;

}  // namespace

bool GameWaveWorld::AnyFruitOrBombListed() { return !Listed(kEntityFruit).empty() || !Listed(kEntityBomb).empty(); }

bool GameWaveWorld::AnyThrowPending() { return AnyWaiting(kEntityFruit) || AnyWaiting(kEntityBomb); }

void GameWaveWorld::DropPendingThrows()
{
    DropAllFruit(false);
    RemovePendingBombs();
}

void GameWaveWorld::MarkLeftOvers()
{
    // Waiting fruit are marked along with flying ones, but fruit launched after this call are not
    // touched.
    for (Brimsel::Entity* entity : Listed(kEntityFruit))
        static_cast<Fruit*>(entity)->m_leftOver = true;
}

// Returns null when the entity manager gives no fruit. The untyped result is a Fruit pointer,
// which WatchFruitDrop casts back.
void* GameWaveWorld::LaunchFruit(const ThrowLaunch& launch)
{
    auto* fruit = static_cast<Fruit*>(EntityManager::GetInstance().Create(kEntityFruit));
    if (fruit == nullptr)
        return nullptr;
    fruit->m_position = launch.position;
    fruit->m_velocity = launch.velocity;
    const float scale[3] = {1.0f, 1.0f, 1.0f};
    fruit->Init(0, launch.id, scale);
    fruit->m_timeScale = launch.timeScale;
    if (launch.gravity != nullptr) {
        // Read before the acceleration is overwritten. It keeps the strength of the fall while
        // launch.gravity sets the direction: with an acceleration of -10 in y, a gravity of {0.5,
        // -1, 0} gives {5, -10, 0}. The sideways nudge applies only to launches that bring their
        // own gravity.
        const float fall = -fruit->m_acceleration.y;
        fruit->m_acceleration = {launch.gravity->x * fall, launch.gravity->y * fall, launch.gravity->z * fall};
        fruit->m_acceleration.x += launch.sidewaysNudge;
    }
    // Uses the scale as it stands after Init, so a larger fruit starts further out: at scale 1 the
    // shift is 100 units along offScreenDirection, at scale 1.5 it is 150.
    const float away = fruit->m_scale.y * 100.0f;
    fruit->m_position.x += launch.offScreenDirection.x * away;
    fruit->m_position.y += launch.offScreenDirection.y * away;
    fruit->m_position.z += launch.offScreenDirection.z * away;
    if (HasThrowDelay(launch))
        fruit->SetThrowDelay(ThrowDelay(launch));
    return fruit;
}

void GameWaveWorld::LaunchBomb(const ThrowLaunch& launch, float scale, bool arcade)
{
    auto* bomb = static_cast<Bomb*>(EntityManager::GetInstance().Create(kEntityBomb));
    if (bomb == nullptr)
        return;
    bomb->m_position = launch.position;
    bomb->m_velocity = launch.velocity;
    const float scales[3] = {scale, scale, scale};
    bomb->Init(0, 0, scales);
    // A bomb is shifted straight down by its scaled size, whatever direction the launch names.
    bomb->m_position.y -= bomb->m_scale.y * 100.0f;
    if (HasThrowDelay(launch))
        bomb->m_throwDelay = ThrowDelay(launch);
    if (arcade)
        bomb->m_arcade = 1;
}

// The fruit must be a non-null result of LaunchFruit, since it is cast and used without a check.
void GameWaveWorld::WatchFruitDrop(void* fruit, GlobalProbabilityOveride* probability)
{
    static_cast<Fruit*>(fruit)->m_droppedListeners.Add(
        Fruit::DroppedListener::Callee<GlobalProbabilityOveride>(probability, &GlobalProbabilityOveride::OnFruitDropped)
            .ToDelegate());
}

bool GameWaveWorld::RestoreEntity(const EntitySnapshot& entity, bool arcade)
{
    const std::int32_t fruitCount = GetFruitCount();
    // Reads back the type codes that GatherEntities writes. With 20 kinds of fruit, 0 to 19 are
    // fruit, 20 is a bomb and -1 a blast, so the fruit count must not grow between saving and
    // restoring.
    const std::int32_t type = entity.type >= fruitCount ? kEntityBomb : entity.type < 0 ? kEntityBlast : kEntityFruit;
    Brimsel::Entity* made = EntityManager::GetInstance().Create(type);
    if (made == nullptr)
        return false;
    const float scale[3] = {1.0f, 1.0f, 1.0f};
    made->Init(0, entity.type, scale);
    // Set after Init, so the saved values have the last word over anything Init puts there.
    made->m_position = entity.position;
    made->m_velocity = entity.velocity;
    if (type == kEntityFruit) {
        auto* fruit = static_cast<Fruit*>(made);
        fruit->m_acceleration = entity.gravity;
        if (entity.wait > 0.0f)
            fruit->SetThrowDelay(entity.wait);
    } else if (type == kEntityBomb) {
        auto* bomb = static_cast<Bomb*>(made);
        bomb->m_acceleration = entity.gravity;
        if (arcade)
            bomb->m_arcade = 1;
        if (entity.wait > 0.0f) {
            // One saved number serves two timers: for a bomb already hit it is what was left in
            // the blast timer, otherwise it is the throw delay.
            if (entity.hit) {
                bomb->m_exploded = true;
                bomb->m_blastTimer = entity.wait;
            } else {
                bomb->m_throwDelay = entity.wait;
            }
        }
    } else if (entity.wait > 0.0f) {
        // For a blast the saved number is its m_time, and a single update of that length carries
        // the new blast forward.
        made->Update(entity.wait);
    }
    return true;
}

void GameWaveWorld::UpdateEntities(float dt) { EntityManager::GetInstance().Update(dt); }

std::int32_t GameWaveWorld::FruitCount() { return GetFruitCount(); }

// The leading :: picks the free function; without it the method would call itself without end. The
// same holds for the other forwards written this way.
std::int32_t GameWaveWorld::FindFruitIndex(const char* name) { return ::FindFruitIndex(name); }

std::int32_t GameWaveWorld::PickRandomFruit(bool any) { return ::PickRandomFruit(any); }

bool GameWaveWorld::IsFruitPowerActive(std::int32_t fruit, bool& hasPowers)
{
    const FruitInfo* info = GetFruitInfo(fruit);
    // Written on every call, so the caller can tell a fruit without powers from one whose powers
    // are idle. An index without info counts as having none.
    hasPowers = info != nullptr && info->powers != nullptr;
    return hasPowers && IsAnyFruitPowerActive(info->powers.get());
}

bool GameWaveWorld::IsFruitScoreless(std::int32_t fruit)
{
    const FruitInfo* info = GetFruitInfo(fruit);
    return info != nullptr && info->scoreless;
}

bool GameWaveWorld::IsFirstFruitPowerFreeze(std::int32_t fruit)
{
    const FruitInfo* info = GetFruitInfo(fruit);
    // Hashed once, on the first call. Only the first entry is compared, so a fruit with freeze in
    // second place answers false.
    static const std::uint32_t freeze = HashNameLower("freeze");
    return info != nullptr && info->powers && info->powers->GetCount() > 0 && info->powers->GetEntry(0).value == freeze;
}

std::int32_t GameWaveWorld::PowerFruitInPlay() { return LivePowerFruitCount(); }

void GameWaveWorld::ResetScoring() { GetFruitStreak() = FruitStreak{1, 0}; }

void GameWaveWorld::RestoreScoring(const SaveData& record)
{
    // Takes the two values in the pairing SaveGame stores them: the streak's fruit, then its
    // length.
    GetFruitStreak() = FruitStreak{record.consecutiveType, record.consecutiveCount};
}

void GameWaveWorld::AddScore(std::int32_t points) { ::AddScore(points, 0, true, false); }

void GameWaveWorld::CheckWaveAchievements()
{
    AchievementManager::GetInstance();
    if (g_globals.saveData != nullptr)
        g_globals.saveData->CheckStatAchievements();
}

HUDControl* GameWaveWorld::CreateMeterControl() { return GetRoundScreens().CreateMeterControl(); }

void GameWaveWorld::SetMeter(HUDControl* control, float value, float level)
{
    GetRoundScreens().SetMeter(control, value, level);
}

void GameWaveWorld::ResetControls() { GetRoundScreens().ResetControls(); }

void GameWaveWorld::ResetCamera()
{
    FruitCamera* camera = g_globals.camera;
    if (camera == nullptr)
        return;
    const Angle16 angle = Angle16FromDegrees(camera->GetFovY());
    const float cosine = CosAngle16(angle);
    // Places the camera where half the screen height spans the angle, z = (height / 2) /
    // tan(angle): a height of 320 at 45 degrees gives about 160. A cosine of 0 would make the
    // tangent a division by zero, so a far fixed distance stands in.
    const float z = cosine == 0.0f ? 100000.0f : GetVirtualScreenHeight() * 0.5f / (SinAngle16(angle) / cosine);
    camera->SetTarget({0.0f, 0.0f, 0.0f});
    camera->SetPosition({0.0f, 0.0f, z});
    camera->SetUp({0.0f, 1.0f, 0.0f});
}

void GameWaveWorld::RestoreCameraShake(float time, float duration)
{
    if (g_globals.camera != nullptr)
        g_globals.camera->RestoreShake(time, duration);
}

// Naming the base class makes this a direct call to its answer; an unqualified call would come
// back here.
float GameWaveWorld::GetArcadeTimeLeft() { return WaveWorld::GetArcadeTimeLeft(); }

void GameWaveWorld::PauseGame(bool force) { ::PauseGame(force); }

void GameWaveWorld::RestoreRoundState(std::int32_t state, float time, float slide, float countdown)
{
    ::RestoreRoundState(state, time, slide, countdown);
}

void GameWaveWorld::PlayCue(const char* name) { PlayGameCue(name); }

float GameWaveService::GetCriticalFactor() { return WaveManager::GetInstance().GetCriticalFactor(); }

float GameWaveService::GetFruitFactor() { return WaveManager::GetInstance().m_fruitFactor; }

float GameWaveService::GetBombFactor() { return WaveManager::GetInstance().m_bombFactor; }

void GameWaveService::SpawnFruit(int count, const Spawn& spawn)
{
    // Each fruit gets its own call with a count of 1, and a count of 0 or less spawns none.
    for (int i = 0; i < count; ++i)
        WaveManager::GetInstance().SpawnFruit(1, -1, &spawn, 0);
}

void GameWaveService::SpawnBombs(int count) { WaveManager::GetInstance().SpawnBombs(count, nullptr); }

void GameWaveService::RaiseSpeedLevel(float amount) { WaveManager::GetInstance().RaiseSpeedLevel(amount); }

void GameWaveService::AddBlitz(float amount) { WaveManager::GetInstance().AddBlitz(amount); }

void GameWaveService::ResetBlitz() { WaveManager::GetInstance().ResetBlitz(); }

void InstallGameWaves(bool install)
{
    // The adapters are file-level objects, so whoever receives these pointers must not delete
    // them.
    WaveManager::GetInstance().SetWorld(install ? &g_gameWaveWorld : nullptr);
    SetWaveService(install ? &g_gameWaveService : nullptr);
}
