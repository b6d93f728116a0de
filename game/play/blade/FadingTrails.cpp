/*
 * Keeps finished blade ribbons on screen as fading ghosts. Start copies a ribbon into the next
 * slot of a ring, FadeAll lowers the strength of each lit slot and rewrites its vertex colours
 * from it, and DrawAll draws the slots still lit with the glow texture. Allocate has to run first,
 * because the later steps pass over a slot that has no strips.
 */
#include "game/play/blade/FadingTrails.h"

#include "engine/core/ScalarMath.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/render/Texture.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/blade/SlashShared.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kClearWhite = 0x00FFFFFFu;

}  // namespace

FadingTrails& FadingTrails::GetInstance()
{
    static FadingTrails trails;
    return trails;
}

void FadingTrails::Allocate()
{
    for (Trail& trail : m_trails) {
        trail.alpha = 0.0f;
        trail.count = 0;
        for (auto& strip : trail.strips)
            strip = std::make_unique<ImmediateVertex[]>(SlashEntity::kStripSlots);
    }
}

void FadingTrails::Free()
{
    for (Trail& trail : m_trails) {
        trail = Trail{};
    }
}

void FadingTrails::Start(const ImmediateVertex* left, const ImmediateVertex* right, int count)
{
    // The index moves before the write, so a ninth trail replaces the oldest one even if that is
    // still fading.
    m_index = (m_index + 1) % kCount;
    Trail& trail = m_trails[static_cast<std::size_t>(m_index)];
    if (!trail.strips[0])
        return;  // not allocated
    // The tip sits at index count, so count stops one short of the 162 slots.
    count = std::clamp(count, 0, SlashEntity::kStripSlots - 1);
    trail.alpha = 1.0f;
    trail.count = count;
    const ImmediateVertex* sources[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
        std::copy(sources[side], sources[side] + count + 1, trail.strips[static_cast<std::size_t>(side)].get());
        // The copied colours are dropped, and the strip stays clear until the next FadeAll gives
        // it alpha.
        for (int j = 0; j <= count; ++j)
            trail.strips[static_cast<std::size_t>(side)][static_cast<std::size_t>(j)].diffuse = kClearWhite;
    }
}

void FadingTrails::FadeTrail(Trail& trail, float dt)
{
    if (trail.alpha <= 0.0f || !trail.strips[0])
        return;
    trail.alpha -= dt * 0.5f;
    for (int j = 0; j <= trail.count; ++j) {
        // Both vertices of a point share j / 2. With 10 vertices the tip gets 5 / 10, so at
        // strength 0.8 its alpha is 200 x 0.8 x 0.5 = 80, while the first pair gets 0.
        const float along =
            trail.count > 0 ? std::floor(static_cast<float>(j / 2)) / static_cast<float>(trail.count) : 0.0f;
        const std::int32_t alpha = std::clamp(TruncateToInt32(200.0f * trail.alpha * along), 0, 255);
        const std::uint32_t colour = (static_cast<std::uint32_t>(alpha) << 24) | 0x00FFFFFFu;
        for (auto& strip : trail.strips)
            strip[static_cast<std::size_t>(j)].diffuse = colour;
    }
}

void FadingTrails::FadeAll(float dt)
{
    for (Trail& trail : m_trails)
        FadeTrail(trail, dt);
}

void FadingTrails::DrawAll()
{
    Brimsel::Texture* glow = GetBladeGlowTexture();
    if (glow == nullptr)
        return;
    for (Trail& trail : m_trails) {
        if (trail.alpha <= 0.0f || !trail.strips[0])
            continue;
        MatrixManager::ResetStack(kWorldStack);
        MatrixManager::TranslateWorld({0.0f, 0.0f, -5400.0f});
        MatrixManager::Apply(true);
        glow->Bind();
        for (auto& strip : trail.strips)
            DrawTriangleStrip(trail.count + 1, strip.get());
        glow->Unbind();
    }
}
