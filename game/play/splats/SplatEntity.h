#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Vector.h"

#include <cstdint>

// One drop of juice: it flies toward the screen, lands as a coloured splat,
// stays a few seconds, slides down and fades. Splats live in a fixed pool of
// 128, outside the entity manager, and are drawn in one batch.
class SplatEntity {
public:
    virtual ~SplatEntity() = default;

    // kind -1 (flying) and active.
    void Init();
    void Release() {}
    // Appends its quad to the batch; only for landed splats.
    void Render();
    void Update(float dt);
    // colourIndex is a fruit index, plus the fruit count for a critical cut.
    void Launch(bool streaks, int colourIndex, Vector3 position, Vector3 velocity);

    float m_colourTimer = 0.0f;
    Colour m_colour;
    float m_baseAlpha = 255.0f;
    float m_rotation = 0.0f;
    std::int32_t m_colourIndex = 0;
    bool m_streaks = false;
    bool m_seeds = false;
    Vector3 m_axisA;
    Vector3 m_axisB;
    bool m_flipV = false;
    Vector3 m_position;
    Vector3 m_size;
    Vector3 m_velocity;
    float m_alpha = 0.0f;
    float m_fadeSpeed = 0.0f;
    std::int32_t m_kind = -1;  // -1 flying, 0 to 5 the landed shape
    bool m_active = false;

private:
    void Land();
};

constexpr int kSplatPoolSize = 128;

void CreateSplatPool();
// The remembered slot when free, else the next free one onward; when all are
// busy the remembered one again. Null without a pool.
SplatEntity* GetFreeSplat();
void UpdateSplats(float dt);
void RenderSplats();
void ClearAllSplats();
void LoadSplatResources();
void UnloadSplatResources();
void PlaySplatterSound(int size);

// The pool (null without one), its size and the active splats the last
// UpdateSplats found.
SplatEntity* GetSplatPool();
int GetSplatCount();
int GetActiveSplatCount();
