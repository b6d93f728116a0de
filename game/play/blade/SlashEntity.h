#pragma once

#include "engine/core/Colour.h"
#include "engine/core/DelegateList.h"
#include "engine/render/ImmediateVertex.h"
#include "game/play/entities/Entity.h"

#include <array>
#include <cstdint>
#include <memory>

struct InputEvent;
struct ParticleEmitter;
class MissControl;

// The blade that follows one finger or the mouse: its position is moved by
// the input handlers, its points become a tapering ribbon (two triangle
// strips, one each side of the path), and the newest piece of it is the
// segment that cuts.
class SlashEntity : public Brimsel::Entity {
public:
    using Listener = Brimsel::Delegate1<void, SlashEntity*>;

    static constexpr int kTrailCapacity = 160;  // vertices per strip
    static constexpr int kStripSlots = kTrailCapacity + 2;
    static constexpr float kNoPoint = -65535.0f;  // x of a recent point that is none
    static constexpr int kDirectionRingSize = 6;
    static constexpr int kComboKindCapacity = 11;
    // State bits.
    static constexpr std::uint8_t kPointAdded = 0x01;
    static constexpr std::uint8_t kWasMoving = 0x02;

    SlashEntity() = default;
    ~SlashEntity() override;

    void Init(int unused, int variant, const float* scale) override;
    void Release() override;
    void Update(float dt) override;
    void Render() override {}
    void PostUpdate(float dt) override;
    bool OnHit(Brimsel::Entity*, int, int, Vector3*) override { return false; }

    void RenderTrail();
    void UpdateTrail(float dt);
    void ResetTrail();
    // Adds the current position to the trail when it has moved far enough.
    void AddTrailPoint();
    // Starts a stroke at the current position: the touch-down of a slash
    // that is not already moving.
    void StartStroke();
    // Pointer values in pixels of the display's screen rectangle; ignored
    // (false) while the round-end countdown runs.
    bool OnPointerX(const InputEvent* event);
    bool OnPointerY(const InputEvent* event);
    // What a new blade style asks of a slash: a new trail emitter, and a
    // moving slash starts its trail again.
    void RestyleTrail();

    bool IsMoving() const { return m_state != 0; }
    int GetVertexCount() const { return m_vertexCount; }
    const ImmediateVertex* GetStrip(int side) const { return m_strips[side & 1].get(); }
    const Vector3& GetRecentPoint(int age) const { return m_recent[static_cast<std::size_t>(age)]; }
    float GetHitLength() const { return m_hitLength; }
    std::uint8_t GetState() const { return m_state; }
    // The half width of the newest point over the widest a point can be, 0..1.
    float HeadWidthFraction() const;

    static void AddSlashListener(const Listener& listener);
    static void RemoveSlashListener(const Listener& listener);
    static Brimsel::DelegateList<Listener>& GetSlashListeners();

    ParticleEmitter* m_trailEmitter = nullptr;
    float m_glow = 0.0f;  // how far the critical colour replaces the blade colour
    Colour m_colour;  // of the vertices made this frame
    Colour m_baseColour;  // before the glow
    std::uint8_t m_bombMark = 0;  // cut a bomb that ends the round
    int m_capacity = kTrailCapacity;
    int m_vertexCount = 0;
    std::array<std::unique_ptr<ImmediateVertex[]>, 2> m_strips;
    Vector3 m_stroke;  // previous trail point to the newest: the cut velocity
    std::array<Vector3, 3> m_recent;  // newest first
    float m_hitLength = -1.0f;  // squared; -1 when no segment cuts
    float m_headMarker = 0.0f;
    int m_splatBudget = -1;
    float m_splatDelay = 0.0f;
    float m_splatSpacing = 0.0f;
    Vector3 m_splatDirection;
    Vector3 m_lastHitPosition;
    int m_lastHitKind = 0;
    float m_swipeSoundTimer = 0.0f;
    std::array<Vector3, kDirectionRingSize> m_directionRing;
    int m_directionIndex = 0;
    int m_directionCount = 0;
    Vector3 m_averageDirection;
    float m_comboTimer = 0.1f;  // 0.1: no combo open
    MissControl* m_comboPopup = nullptr;
    float m_flashDelay = 0.0f;
    std::uint8_t m_flashPending = 0;
    int m_segmentStart = -1;
    int m_segmentEnd = -1;
    std::uint8_t m_state = 0;
    std::array<int, kComboKindCapacity> m_comboKinds;
    int m_comboCount = 0;
    int m_comboGroup = 0;
    Angle16 m_strokeAngle = 0;

private:
    void AllocateTrail();
    void ResetVertices();
    void AppendTrailPoint(const Vector3& point, Vector3 stroke, float scale);
    void UpdateTrailEmitter(const Vector3& point);
    void ShrinkTrail(float dt);
    void SetTrailU();
    void PlaceTip();
    void StartFadingTrail();
    // The colour the blade shows: the glow pulls it toward the critical colour.
    Colour Glowing(Colour base) const;
};
