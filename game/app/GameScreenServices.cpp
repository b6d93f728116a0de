/*
 * Implements the services that the screens call by passing each request on to gameplay functions,
 * managers and globals. One static object serves all screens and is reachable once
 * InstallScreenServices has registered it. Most methods only forward; the exceptions count
 * entities, move splats and relay the value of landed coins.
 */
#include "game/app/GameScreenServices.h"

#include "engine/app/SystemManager.h"
#include "game/app/Game.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/coins/Coin.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/fruit/FruitInfo.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/round/GameState.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/slicing/ComboPraise.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/splats/SplatEntity.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <vector>

namespace {

GameScreenServices g_services;

// A landed coin hands its value to the screen that sent it; the screens
// send one batch of coins at a time, so one handler is kept.
struct CoinLandedRelay {
    // Replaced by each SpawnCoins call, so coins still in flight from an earlier batch would
    // report to the newer handler.
    ScreenServices::CoinLandedDelegate handler;
    void Relay(Coin* coin) { handler.Invoke(coin != nullptr ? coin->m_value : 0); }
};
CoinLandedRelay g_coinRelay;

}  // namespace

// The leading :: matters here and in the methods below: without it the name would find the member
// itself and not the free function.
int GameScreenServices::FindFruitIndex(const char* name) { return ::FindFruitIndex(name); }

const char* GameScreenServices::GetFruitName(int fruit)
{
    // The returned text points into the fruit's own record, so it is valid only while that record
    // is unchanged; an unknown fruit gives null.
    const FruitInfo* info = GetFruitInfo(fruit);
    return info != nullptr ? info->name.c_str() : nullptr;
}

const char* GameScreenServices::GetFruitFactTexture(int fruit)
{
    const FruitInfo* info = GetFruitInfo(fruit);
    return info != nullptr ? info->factTexture.c_str() : nullptr;
}

const char* GameScreenServices::GetFruitFact(int* fruit, int* fact)
{
    // The free function takes the request by value and its choice through separate pointers.
    // Working on local copies keeps the two apart, and the caller's variables receive the choice
    // at the end.
    int chosenFruit = *fruit;
    int chosenFact = *fact;
    const char* text = ::GetFruitFact(&chosenFruit, &chosenFact, *fruit, *fact);
    *fruit = chosenFruit;
    *fact = chosenFact;
    return text;
}

Colour GameScreenServices::GetFruitFactColour(int fruit)
{
    Colour colour;
    ::GetFruitFactColour(&colour, fruit);
    return colour;
}

int GameScreenServices::ClassifyCombo(const std::int32_t* types, int count, int* fruit)
{
    return ::ClassifyCombo(types, count, fruit);
}

Brimsel::SmartPtr<Brimsel::Texture> GameScreenServices::LoadComboAwardTexture(int award)
{
    return ::LoadComboAwardTexture(award);
}

int GameScreenServices::CountOfType(int type)
{
    // A wave's fruit and bombs still waiting to be thrown are not in the
    // world yet. The first wave queues its throws behind the title, where
    // their clock stands still; counting them, the title would wait for
    // ever before it opens the dojo or quits.
    const auto inWorld = [type](const Brimsel::Entity* entity) {
        // The cast is tried only for the matching type, so a null result falls through and the
        // entity counts as in the world. Three fruit with delays 0, 0 and 1.5 give a count of 2.
        if (const auto* fruit = type == kEntityFruit ? dynamic_cast<const Fruit*>(entity) : nullptr)
            return !(fruit->m_throwDelay > 0.0f);
        if (const auto* bomb = type == kEntityBomb ? dynamic_cast<const Bomb*>(entity) : nullptr)
            return !(bomb->m_throwDelay > 0.0f);
        return true;
    };
    const std::vector<Brimsel::Entity*>& listed = EntityManager::GetInstance().GetList(type);
    return static_cast<int>(std::count_if(listed.begin(), listed.end(), inWorld));
}

int GameScreenServices::ActiveSplatCount() { return GetActiveSplatCount(); }

void GameScreenServices::ClearAllSplats() { ::ClearAllSplats(); }

void GameScreenServices::MoveSplatsApart(float splitX, float rightBy, float leftBy)
{
    SplatEntity* pool = GetSplatPool();
    if (pool == nullptr)
        return;
    for (int i = 0; i < GetSplatCount(); ++i) {
        SplatEntity& splat = pool[i];
        // Inactive pool slots and splats of a negative kind keep their place.
        if (!splat.m_active || splat.m_kind < 0)
            continue;
        // With splitX 0 and both distances 5, a splat at 3 moves to 8 and one at -2 to -7. One
        // exactly on the line goes left.
        if (splat.m_position.x > splitX)
            splat.m_position.x += rightBy;
        else
            splat.m_position.x -= leftBy;
    }
}

void GameScreenServices::SpawnCoins(const char* flyParticle, const Vector3& target, std::int32_t total,
                                    std::int32_t valuePerCoin, const Vector3& centre, float baseAngle, float spread,
                                    float delayPerCoin, float delayCap, const char* landingParticle,
                                    const CoinLandedDelegate& onLanded)
{
    // Stored before the coins are made, so the handler is in place however early a coin lands.
    g_coinRelay.handler = onLanded;
    // The delegate refers to the global relay, which outlives the coins; a local object would be
    // gone by the time they land. The two angles below are cast and not converted from degrees, so
    // callers must pass them in Angle16 units.
    const Coin::CollectedHandler relay =
        Coin::CollectedHandler::Callee<CoinLandedRelay>(&g_coinRelay, &CoinLandedRelay::Relay).ToDelegate();
    ::SpawnCoins(&target, flyParticle, total, valuePerCoin, centre, static_cast<Angle16>(baseAngle),
                 static_cast<Angle16>(spread), delayPerCoin, delayCap, landingParticle, relay, false);
}

void GameScreenServices::ShakeCamera(const Vector3& at, float duration, float strength)
{
    // Without a camera the shake is simply dropped.
    if (g_globals.camera != nullptr)
        g_globals.camera->Shake(at.x, at.y, at.z, duration, strength);
}

void GameScreenServices::AddScore(std::int32_t points) { ::AddScore(points, 0, false, false); }

void GameScreenServices::ResetWaves(bool full) { WaveManager::GetInstance().Reset(full); }

void GameScreenServices::ResetWavesForRetry() { WaveManager::GetInstance().ResetForRetry(); }

void GameScreenServices::StartRound() { ::StartRound(); }

void GameScreenServices::ResetRound() { ::ResetRound(); }

void GameScreenServices::StartBombFlash(const Vector3& at) { ::StartBombFlash(at.x, at.y, at.z); }

bool GameScreenServices::IsBombFlashInSecondHalf() { return ::IsBombFlashInSecondHalf(); }

void GameScreenServices::SaveGame(bool withSession) { ::SaveGame(withSession); }

void GameScreenServices::ClearPowerUps(bool newGame) { PowerUpManager::GetInstance().Clear(newGame); }

// Raises or clears the same flag that Game::Resume sets, so either side can overwrite the other's
// request.
void GameScreenServices::SetResumeRequested(bool requested) { g_gameState.resumeRequested = requested; }

void GameScreenServices::Quit() { g_systemManager.Quit(); }

// GameMain sets this version from GetDefaultVersion before the first frame. The call goes through
// GetGame, which would create a new Game if none existed.
const char* GameScreenServices::GetVersionText() { return GetGame()->GetVersion(); }

// Passing false registers null, after which the screens have no services to call, so install
// before the first screen needs them and remove after the last.
void InstallScreenServices(bool install) { ScreenServices::SetInstance(install ? &g_services : nullptr); }
