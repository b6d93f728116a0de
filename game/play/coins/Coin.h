#pragma once

#include "engine/core/Angle16.h"
#include "engine/core/Delegate.h"
#include "game/play/entities/Entity.h"

#include <cstdint>

struct ParticleEmitter;

// A coin released by a cut: it bursts out, pauses, homes in on the coin
// counter in a curve and is collected there, seen only through its
// particles. Coins move on the frame time in steps of at most 1/60 s.
class Coin : public Brimsel::Entity {
public:
    using CollectedHandler = Brimsel::Delegate1<void, Coin*>;

    enum State : std::int32_t {
        kWaiting = 0,
        kCollected = 1,
        kBursting = 2,
        kPausing = 3,
        kHoming = 4,
    };

    Coin();
    ~Coin() override;

    void Release() override;
    void Update(float dt) override;
    void Render() override {}
    void PostUpdate(float) override {}
    virtual void Step(float dt);

    void Launch(Vector3 start, Vector3 target, Angle16 angle, int value, std::uint32_t flyEmitterHash,
                std::uint32_t collectEmitterHash, CollectedHandler onCollected, float delay, bool burst);
    // Runs the handler once and kills the coin.
    void Collect();

    std::int32_t m_value = 1;
    std::int32_t m_state = kWaiting;
    float m_time = 0.0f;
    bool m_burst = true;
    float m_speed = 0.0f;
    std::uint32_t m_flyEmitterHash = 0;
    std::uint32_t m_collectEmitterHash = 0;
    Vector3 m_target;
    ParticleEmitter* m_flyEmitter = nullptr;
    ParticleEmitter* m_collectEmitter = nullptr;
    CollectedHandler m_onCollected;

private:
    void CreateFlyEmitter();
    void CollectBurst();
    void TurnTowardTarget(float share);
};

// Releases coins worth total in all, valuePerCoin each (the last may be worth
// less), in a fan of spread Angle16 units about baseAngle. Null names and
// target mean "coin_fly", "coin_collect" and the coin counter.
void SpawnCoins(const Vector3* target, const char* flyName, int total, int valuePerCoin, Vector3 start,
                Angle16 baseAngle, Angle16 spread, float delayPerCoin, float maxTotalDelay, const char* collectName,
                Coin::CollectedHandler onCollected, bool burst);
// The standard handler of fruit and combo coins: credits the coin's value.
void CollectFruitCoin(Coin* coin);
// Every coin still listed is collected at once.
void CollectAllCoins();
