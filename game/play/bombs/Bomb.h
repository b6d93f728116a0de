#pragma once

#include "engine/core/Delegate.h"
#include "game/play/entities/Entity.h"
#include "game/ui/buttons/MenuEntity.h"

#include <array>
#include <cstdint>

class MenuButton;
struct ParticleEmitter;

// A thrown bomb that must not be cut. Outside ARCADE a cut ends the round
// and the bomb sends out rays of light; in ARCADE it costs 10 points and
// flies on harmlessly. Menu screens use bombs as sliceable back buttons.
class Bomb : public Brimsel::Entity, public MenuEntity {
public:
    Bomb() = default;
    ~Bomb() override;

    void Init(int unused1, int unused2, const float* scale) override;
    void Release() override;
    void Update(float dt) override;
    void Render() override;
    void PostUpdate(float dt) override;
    // Always false; the slash reads m_exploded and m_harmless afterwards.
    bool OnHit(Brimsel::Entity* by, int unused1, int unused2, Vector3* cutVelocity) override;

    void SetMenuHitDelegate(Brimsel::Delegate0<void> handler, MenuButton* owner);
    // Pooled at the manager's next update.
    void Remove();

    // As a menu button's bomb: one body, so its "second half" is itself.
    bool IsBomb() const override { return true; }
    Vector3& Position() override { return m_position; }
    Vector3& Velocity() override { return m_velocity; }
    Vector3& Scale() override { return m_scale; }
    Vector3& Acceleration() override { return m_acceleration; }
    Vector3& SecondHalfPosition() override { return m_position; }
    Vector3& SecondHalfVelocity() override { return m_velocity; }
    bool IsSplit() const override { return false; }
    void SetSplit() override {}
    // A scattered bomb counts as hit: its button lets it fall away.
    bool IsHit() const override { return m_exploded || m_scattered; }
    void SetScattered() override { m_scattered = true; }
    void SetFalling(bool falling) override { m_flies = falling; }
    void HitFromLeft() override;
    void Leave() override { Remove(); }
    void DetachFromButton() override { m_menuButton = nullptr; }
    void InitHalfSpin(bool, const Vector3&) override {}

    float m_blastTimer = 0.6f;
    Brimsel::Delegate0<void> m_hitHandler;
    std::int32_t m_arcade = 0;  // 1 selects the purple model and smoke
    bool m_exploded = false;
    float m_depthOffset = 0.0f;
    std::array<std::uint16_t, 2> m_spinRate = {0, 0};  // degrees per update
    std::array<std::uint16_t, 2> m_spinAngle = {0, 0};  // about y, about z
    bool m_scattered = false;
    ParticleEmitter* m_smokeEmitter = nullptr;
    bool m_flies = true;
    MenuButton* m_menuButton = nullptr;
    bool m_harmless = false;
    Vector3 m_acceleration{0.0f, -12.0f, 0.0f};
    Vector3 m_baseScale;
    float m_throwDelay = 0.0f;
    float m_timeScale = 1.0f;

private:
    void Cancel();
    // False when the throw takes the bomb out of play.
    bool Throw();
    void Fly(float dtScaled, float steps);
    void ForgetMenuButton();
};

// One ray of light growing out of an exploding bomb for 3 s.
class BombBlast : public Brimsel::Entity {
public:
    void Init(int unused1, int unused2, const float* unused3) override;
    void Update(float dt) override;
    void Render() override {}
    void PostUpdate(float) override {}
    // Appends the ray's two triangles to the blast batch.
    virtual void DrawQuad();

    Vector3 m_axisA;
    Vector3 m_axisB;
    Vector3 m_unitA;
    Vector3 m_unitB;
    float m_time = 0.0f;
};

constexpr int kBlastBatchCapacity = 512;
// Bombs listed at once, at most, before a throw adds no more of them.
constexpr int kBombLimit = 30;

void RemovePendingBombs();
// Every listed bomb counts as hit already and harmless, with no shape a
// slash could cross.
void MarkAllBombsHit();
// Every listed bomb hangs where it is until something pushes it.
void StopAllBombs();
int CountBombs(int kind, bool byKind);
float HighestBombHeight();
void DrawBombBlasts();
void LoadBombResources();
void UnloadBombResources();
// The blasts the last DrawBombBlasts wrote.
int GetDrawnBlastCount();
