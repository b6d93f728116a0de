#pragma once

#include "engine/core/Angle16.h"
#include "engine/core/Delegate.h"
#include "engine/core/DelegateList.h"
#include "engine/core/Quaternion.h"
#include "game/play/entities/Entity.h"
#include "game/ui/buttons/MenuEntity.h"

#include <array>
#include <cstdint>

class MenuButton;
struct FruitInfo;
struct ParticleEmitter;

// One thrown fruit: it waits for its throw, flies and spins, and either
// drops out of play (a miss in some modes) or is cut and splits into two
// halves that fly apart. Velocities are per 1/60 s.
class Fruit : public Brimsel::Entity, public MenuEntity {
public:
    using DroppedListener = Brimsel::Delegate3<void, Fruit*, int, int>;

    Fruit() = default;
    ~Fruit() override;

    // A type outside the table means a random fruit; scale null means 1.
    void Init(int unused, int type, const float* scale) override;
    void Release() override;
    void Update(float dt) override;
    void Render() override;
    void PostUpdate(float dt) override;
    // The cut: by is the slash (null for anything else), cutVelocity its
    // stroke. True when the fruit was hit already.
    bool OnHit(Brimsel::Entity* by, int unused1, int unused2, Vector3* cutVelocity) override;

    void SetType(int type, float scale);
    void SetThrowDelay(float delay);
    // Leaves play unsliced.
    void Drop(bool countAsMiss);
    void StopTrails();
    void InitHalfSpin(bool turn, const Vector3& axis) override;

    // As a menu button's fruit.
    bool IsBomb() const override { return false; }
    Vector3& Position() override { return m_position; }
    Vector3& Velocity() override { return m_velocity; }
    Vector3& Scale() override { return m_scale; }
    Vector3& Acceleration() override { return m_acceleration; }
    Vector3& SecondHalfPosition() override { return m_half2Position; }
    Vector3& SecondHalfVelocity() override { return m_half2Velocity; }
    // Scattered counts as cut, both halves moving together: a button lets
    // it go without firing.
    bool IsSplit() const override { return m_sliced || m_scattered; }
    void SetSplit() override { m_sliced = true; }
    bool IsHit() const override { return m_sliced; }
    void SetScattered() override { m_scattered = true; }
    void SetFalling(bool falling) override { m_flies = falling; }
    void HitFromLeft() override;
    void Leave() override { Drop(false); }
    void DetachFromButton() override { m_menuButton = nullptr; }
    // False when no effect has that name.
    bool SetTrailEmitter(std::uint32_t nameHash);
    // The halves fly apart; run when the split timer runs out.
    void Split();
    // The fruit or half 2 lies beyond the screen edge along its gravity.
    bool IsOffScreen() const;
    bool IsOutOfPlay();
    void PushNearbyBombs(float dt);
    const FruitInfo* Info() const;
    bool IsPowerFruit() const;

    std::uint8_t m_fruitType = 0;
    bool m_leftOver = false;
    std::array<ParticleEmitter*, 2> m_trailEmitters = {nullptr, nullptr};
    float m_throwDelay = 0.0f;
    Vector3 m_nudgeVelocity;
    std::int32_t m_group = 0;
    float m_splitTime = 0.0f;
    Vector3 m_savedVelocity;
    float m_timeScale = 1.0f;
    float m_depthOffset = 0.0f;
    Vector3 m_acceleration{0.0f, -12.0f, 0.0f};
    Vector3 m_baseScale;
    bool m_sliced = false;
    float m_splitTimer = -1.0f;
    Angle16 m_cutAngle = 0;
    float m_cutStrength = 4.0f;
    Vector3 m_half2Position;
    Vector3 m_half2Velocity;
    std::array<Quaternion, 2> m_halfOrientation;
    std::array<Vector3, 2> m_halfSpin;
    std::array<std::array<Vector3, 3>, 2> m_halfAxes;
    MenuButton* m_menuButton = nullptr;
    bool m_isMenuFruit = false;
    bool m_scattered = false;  // thrown away once by ScatterFruitAndBombs
    bool m_critical = true;
    float m_shadowBlend = 0.0f;
    bool m_flies = true;
    bool m_showWhole = false;
    Brimsel::DelegateList<DroppedListener> m_droppedListeners;

private:
    void UpdateSliced(float dtScaled, float steps);
    // False while the throw delay still runs.
    bool UpdateWhole(float dtScaled);
    void Throw();
    void RotateHalves(float steps);
    void PlaceTrails(float dtScaled);
    void ForgetMenuButton();
    void PlayHitSounds(const FruitInfo& info);
    void StartHitEffects(const FruitInfo& info, bool scoring);
    void ScoreHit(const FruitInfo& info, Brimsel::Entity* by);
    // The splats of the split; returns the strength the halves fly apart with.
    float SpraySplats(const FruitInfo& info);
    void ThrowHalvesApart(const FruitInfo& info, bool flip, float strength);
    void SpinHalves(bool flip);
};

// Every listed fruit (all), or those not yet thrown, drop without a miss.
void DropAllFruit(bool all);
// Every listed fruit, whole or in halves, hangs where it is until pushed.
void StopAllFruit();
// By group, or (without) those not yet thrown.
int CountFruit(bool byGroup, int group);
void DrawFruitShadows();
int& LivePowerFruitCount();
// Invoked by every drop; nothing in the game listens yet.
Brimsel::DelegateList<Fruit::DroppedListener>& GetFruitDroppedListeners();
// The once-per-frame mark of the throw cue (every Render clears it).
bool& FruitThrowSoundPlayed();

// The at-most-16 redraws of a banana in ARCADE, where banana is never thrown.
constexpr int kBananaRedraws = 16;
// Fruit shadows drawn per frame, at most.
constexpr int kShadowQuadCapacity = 85;
