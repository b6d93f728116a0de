#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Delegate.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

#include <cstdint>

// What the screens need of the game play and the application: the fruit
// table, the world's entities and splats, the round operations and the
// program's version and quit. The game installs its implementation at
// set-up; without one every call is inert (no fruit, nothing to wait for,
// no round to run), so screens can be built and driven on their own.
class ScreenServices {
public:
    using CoinLandedDelegate = Brimsel::Delegate1<void, std::int32_t>;

    virtual ~ScreenServices() = default;
    // The installed services, or the inert ones.
    static ScreenServices& GetInstance();
    static void SetInstance(ScreenServices* services);

    // The fruit table: -1 for a name it lacks.
    virtual int FindFruitIndex(const char* /*name*/) { return -1; }
    // The fruit's name and the name of its fact picture; null outside it.
    virtual const char* GetFruitName(int /*fruit*/) { return nullptr; }
    virtual const char* GetFruitFactTexture(int /*fruit*/) { return nullptr; }
    // A fact text; a negative fruit or fact is chosen and written back.
    virtual const char* GetFruitFact(int* /*fruit*/, int* /*fact*/) { return ""; }
    virtual Colour GetFruitFactColour(int /*fruit*/) { return Colour(0xFF745D3Bu); }
    // The combo award (0..24) of the fruit types and the combo's fruit.
    virtual int ClassifyCombo(const std::int32_t* /*types*/, int /*count*/, int* fruit)
    {
        *fruit = -1;
        return -1;
    }
    virtual Brimsel::SmartPtr<Brimsel::Texture> LoadComboAwardTexture(int /*award*/) { return {}; }

    // The world: live entities of a type (0 fruit, 1 bomb) and the splats.
    virtual int CountOfType(int /*type*/) { return 0; }
    virtual int ActiveSplatCount() { return 0; }
    virtual void ClearAllSplats() {}
    // Every active typed splat right of splitX moves right by rightBy, every
    // other one left by leftBy.
    virtual void MoveSplatsApart(float /*splitX*/, float /*rightBy*/, float /*leftBy*/) {}
    // Stars worth total in coins of valuePerCoin fly from centre to target;
    // each landed one calls onLanded with its value.
    virtual void SpawnCoins(const char* /*flyParticle*/, const Vector3& /*target*/, std::int32_t /*total*/,
                            std::int32_t /*valuePerCoin*/, const Vector3& /*centre*/, float /*baseAngle*/,
                            float /*spread*/, float /*delayPerCoin*/, float /*delayCap*/,
                            const char* /*landingParticle*/, const CoinLandedDelegate& /*onLanded*/)
    {}
    virtual void ShakeCamera(const Vector3& /*at*/, float /*duration*/, float /*strength*/) {}
    // Points straight to the score, counted in no statistic.
    virtual void AddScore(std::int32_t /*points*/) {}

    // The round.
    virtual void ResetWaves(bool /*full*/) {}
    virtual void ResetWavesForRetry() {}
    virtual void StartRound() {}
    virtual void ResetRound() {}
    virtual void StartBombFlash(const Vector3& /*at*/) {}
    // True in the second half of the flash, and when none runs.
    virtual bool IsBombFlashInSecondHalf() { return true; }
    virtual void SaveGame(bool /*withSession*/) {}
    virtual void ClearPowerUps(bool /*newGame*/) {}
    // The next draw while paused lets play go again.
    virtual void SetResumeRequested(bool /*requested*/) {}

    // The application.
    virtual void Quit() {}
    virtual const char* GetVersionText() { return ""; }
};
