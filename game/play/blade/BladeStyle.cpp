/*
 * Holds the one blade style and blade shape that the whole game shares. SetBladeStyle stores
 * colour keys, effects and texture, then restyles the slashes already alive; AdvanceBladeColour
 * moves a phase through the keys and stores the resulting colour in the style. The phase is
 * measured in keys, so its whole part picks a key and its fraction mixes in the next.
 */
#include "game/play/blade/BladeStyle.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/core/ScalarMath.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/particles/ParticleManager.h"
#include "game/shared/LocalisedTexture.h"

#include <algorithm>
#include <cmath>

namespace {

BladeShape g_shape;

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// The hash of an effect name when such an effect is loaded, else 0.
std::uint32_t KnownEffect(const char* name)
{
    if (!HasText(name))
        return 0;
    const std::uint32_t hash = HashNameLower(name);
    return ParticleManager::GetInstance().HasEmitterTemplate(hash) ? hash : 0;
}

}  // namespace

BladeStyle& GetBladeStyle()
{
    static BladeStyle style;
    return style;
}

const BladeShape& GetBladeShape() { return g_shape; }

void SetBladeStyle(int count, const Colour* colours, BladeColourMode mode, float speed, const char* particles,
                   const char* texture, bool directional, const char* contactParticles, const char* releaseParticles)
{
    BladeStyle& style = GetBladeStyle();
    // The table holds 16 keys, and the phase needs at least one.
    const int keyCount = std::clamp(count, 1, kBladeKeyCapacity);
    style.colourSpeed = speed;
    style.mode = mode;
    style.keyCount = keyCount;
    // Keys without a given colour turn white: a count of 0 gives one white key, and a count of 20
    // keeps the first 16 colours.
    for (int i = 0; i < keyCount; ++i)
        style.keys[static_cast<std::size_t>(i)] = colours != nullptr && i < count ? colours[i] : Colour(0xFFFFFFFFu);
    style.currentColour = style.keys[0];
    style.phase = 0.0f;
    // In this mode the cycle starts at a randomly chosen whole key instead of the first.
    if (mode == BladeColourMode::PER_SLASH)
        style.phase = static_cast<float>(GlobalRandom.NextInt(static_cast<std::uint32_t>(keyCount)));
    style.directionalMode = 0;
    style.trailParticles = 0;
    style.contactParticles = 0;
    style.releaseParticles = 0;
    style.customTexture = HasText(texture) ? LoadLocalisedTexture(texture) : nullptr;
    if (HasText(particles)) {
        // Unlike the contact and release effects, this hash is kept even when the effect is not
        // loaded; directionalMode then stays 0. Otherwise it is 1, or 2 for a directional trail.
        style.trailParticles = HashNameLower(particles);
        if (ParticleManager::GetInstance().HasEmitterTemplate(style.trailParticles))
            style.directionalMode = directional ? 2 : 1;
    }
    style.contactParticles = KnownEffect(contactParticles);
    style.releaseParticles = KnownEffect(releaseParticles);

    EntityManager& entities = EntityManager::GetInstance();
    if (!entities.IsInitialised())
        return;
    // Comes last, when the style is complete. Before the entities are initialised there is nothing
    // to restyle and the stored style simply waits.
    for (Brimsel::Entity* entity : entities.GetList(kEntitySlash))
        static_cast<SlashEntity*>(entity)->RestyleTrail();
}

void ResetBladeStyle()
{
    BladeStyle& style = GetBladeStyle();
    style.phase = 0.0f;
    style.directionalMode = 0;
    style.trailParticles = 0;
    style.contactParticles = 0;
    style.releaseParticles = 0;
    // One white key is the smallest valid style, since AdvanceBladeColour divides by the key
    // count. The speed and current colour are left as they are; the next non-zero advance turns
    // the colour white.
    style.keyCount = 1;
    style.mode = BladeColourMode::NONE;
    style.customTexture = nullptr;
    style.keys.fill(Colour(0xFFFFFFFFu));
}

void SetBladeShape(bool slashFlash, bool flipUpsideDown, float length, float startThickness, float endThickness,
                   float pointScale, float uvLength)
{
    // The values are matched by position, so their order has to follow the fields of BladeShape.
    g_shape = BladeShape{slashFlash, flipUpsideDown, length, startThickness, endThickness, pointScale, uvLength};
}

// An amount of 0 only reads the current colour; any other amount moves the phase first.
void AdvanceBladeColour(float amount, Colour* out)
{
    BladeStyle& style = GetBladeStyle();
    const int n = style.keyCount;
    // The remainder makes the keys a ring: with 3 keys, index 3 is key 0 again. The index must not
    // be negative, which the range checks below ensure.
    const auto key = [&style, n](std::int32_t i) { return style.keys[static_cast<std::size_t>(i % n)]; };
    if (amount != 0.0f) {
        if (n == 1) {
            style.currentColour = style.keys[0];
        } else {
            const float keys = static_cast<float>(n);
            float phase = style.phase + amount * style.colourSpeed;
            if (!std::isfinite(phase))
                phase = 0.0f;
            // As "subtract the key count while above it", in one step.
            if (phase > keys) {
                // With 3 keys, 3.3 becomes 0.3, while an exact 6 becomes 3 rather than 0, as
                // repeated subtraction would leave it.
                phase = std::fmod(phase, keys);
                if (phase == 0.0f)
                    phase = keys;
            }
            if (phase < 0.0f) {
                // Only NONE wraps backwards, so -0.5 with 3 keys becomes 2.5; other modes stop at
                // 0.
                phase = style.mode == BladeColourMode::NONE ? std::fmod(phase, keys) : 0.0f;
                if (phase < 0.0f)
                    phase += keys;
            }
            style.phase = phase;
            const std::int32_t nearest = TruncateToInt32(phase + 0.5f);
            // Within 0.01 of a whole number the key's exact colour is used, with no mixing.
            if (std::fabs(phase - static_cast<float>(nearest)) < 0.01f) {
                style.currentColour = key(nearest);
            } else {
                const std::int32_t i = TruncateToInt32(phase);
                // Mixes two neighbouring keys by the fraction: with 3 keys, phase 2.25 uses keys 2
                // and 0 with 0.25.
                style.currentColour = LerpColour(key(i + 1), key(i), phase - static_cast<float>(i));
            }
        }
    }
    if (out != nullptr)
        *out = style.currentColour;
}
