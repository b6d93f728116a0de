/*
 * Turns the meter and strength written into it from outside into a scroll phase, an eased alpha
 * and two volumes. Update does that work and starts, adjusts or stops the loop, while Render just
 * draws the chevrons from the phase and colour left by Update. The loop is kept going by its own
 * finished handler, so m_backingCue and m_backingIndex must describe the cue that is playing now.
 */
#include "game/hud/SpeedControl.h"

#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/sound/SoundManagerPC.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <array>

// One-shot requests shared by all instances: the next update that acts on one clears it, and the
// value then jumps to its target instead of easing.
bool SpeedControl::s_resumeSnap = true;
bool SpeedControl::s_volumeSnap = true;

namespace {

constexpr int kHeavyBackingLevel = 6;

float Approach(float value, float target, float most)
{
    // Moves by at most the given step and doesn't overshoot: 0.9 towards 0.95 with a step of 0.1
    // gives 0.95.
    return value < target ? std::min(value + most, target) : std::max(value - most, target);
}

float& MasterVolume()
{
    // Stands in when there is no pool, so callers can write through the reference without
    // checking.
    static float none = 1.0f;
    return g_globals.soundEffectPool != nullptr ? g_globals.soundEffectPool->master : none;
}

SoundFinishedDelegate BackingHandler(SpeedControl* control)
{
    return SoundFinishedDelegate::Callee<SpeedControl>(control, &SpeedControl::OnBackingFinished).ToDelegate();
}

}  // namespace

SpeedControl::SpeedControl()
{
    m_texture = LoadLocalisedTexture("loading.tex");
    m_size = Vector3{TextureWidth(m_texture) * 0.5f, TextureHeight(m_texture) / 8.0f * 0.5f, 0.0f};
    m_baseSize = m_size;
    m_useListTint = false;
    m_layerMask = LayerBit(HUDLayer::LAYER_BACKDROP);
}

SpeedControl::~SpeedControl()
{
    // The finished handler is bound to this object, so the loop is stopped before the object goes,
    // and the ducked master volume is put back.
    if (m_backingCue != nullptr) {
        StopBacking();
        MasterVolume() = 1.0f;
    }
    m_texture.Reset();
}

void SpeedControl::StopBacking()
{
    StopSoundCue(kBackingCues[m_backingIndex], m_backingCue, g_globals.soundEffectPool);
    m_backingCue = nullptr;
}

bool SpeedControl::OnBackingFinished(Brimsel::BrimselSound* channel)
{
    if (channel == nullptr || channel != m_backingCue)
        return false;
    // The switch waits for the end of a pass. The index stays at 1 for later passes, until Update
    // starts the loop afresh with 0.
    if (WaveManager::GetInstance().m_blitzLevel >= kHeavyBackingLevel)
        m_backingIndex = 1;
    // Kept, so that the loop can still be turned down and stopped: the slot
    // that finished is freed once this handler returns.
    m_backingCue =
        PlaySoundCue(0.0f, 0.0f, BackingHandler(this), kBackingCues[m_backingIndex], g_globals.soundEffectPool);
    // Silent at first; the next unpaused update gives it the current backing volume.
    if (m_backingCue != nullptr)
        Brimsel::SoundManagerPC::GetInstance().SetCueVolume(m_backingCue, 0.0f);
    return false;
}

void SpeedControl::SetColour()
{
    // Even a full m_alpha of 1 gives just 16 out of 255, which keeps the chevrons faint.
    const auto alpha = static_cast<std::uint32_t>(std::clamp(m_alpha * 16.0f, 0.0f, 255.0f));
    m_colour = Colour(alpha << 24 | 246u << 16 | 212u << 8);
}

void SpeedControl::Update(float dt)
{
    if (s_resumeSnap) {
        // The easing below isn't reached while paused, so the alpha is put straight at its target
        // here.
        if (g_globals.paused && m_meter > 0.0f) {
            m_snapAlpha = 1.0f;
            m_alpha = std::clamp(m_strength * 1.333f, 0.0f, 1.0f);
            SetColour();
        }
        s_resumeSnap = false;
    }
    if (g_globals.paused)
        return;

    const bool arcade = g_globals.gameMode == GameMode::ARCADE;
    float masterTarget = 1.0f;
    float loopTarget = 0.0f;
    if (m_meter == 0.0f) {
        m_backingVolume = 0.0f;
        m_strength = 0.0f;
    } else {
        if (arcade && g_globals.menuSlide == 0.0f) {
            const float p = WaveManager::GetInstance().GetBlitzProgress();
            // Runs ahead of the plain progress but still ends at 1: a p of 0.5 gives 0.625, which
            // lowers the master target to 0.875.
            const float q = std::clamp(((1.0f - p) * 0.5f + 1.0f) * p, 0.0f, 1.0f);
            masterTarget = 1.0f - 0.2f * q;
            loopTarget = std::clamp(2.0f * m_alpha, 0.0f, 1.0f) * q;
        } else {
            // With the meter at zero, the next update takes the empty branch and clears the
            // strength, unless the meter has been set again.
            m_meter = 0.0f;
        }
        const float speed = std::clamp(m_meter, 3.0f, 20.0f);
        // The phase wraps in 16 bits. At a speed of 4 it advances by 32760 a second, about half a
        // cycle.
        m_scrollPhase = static_cast<Angle16>(m_scrollPhase + static_cast<std::int32_t>(dt * 32760.0f * speed * 0.25f));
    }
    m_alpha += (std::clamp(m_strength * 1.333f, 0.0f, 1.0f) - m_alpha) * 0.1f;

    if (!arcade) {
        m_backingVolume = 0.0f;
        MasterVolume() = 1.0f;
    } else {
        MasterVolume() = Approach(MasterVolume(), masterTarget, dt);
        if (s_volumeSnap) {
            m_backingVolume = loopTarget;
            s_volumeSnap = false;
        } else {
            // Half the rate of the master volume: a full rise from 0 to 1 takes two seconds.
            m_backingVolume = Approach(m_backingVolume, loopTarget, 0.5f * dt);
        }
    }

    if (m_backingVolume <= 0.0f) {
        if (m_backingCue != nullptr)
            StopBacking();
    } else if (m_backingCue == nullptr) {
        m_backingIndex = 0;
        m_backingCue =
            PlaySoundCue(0.0f, m_backingVolume, BackingHandler(this), kBackingCues[0], g_globals.soundEffectPool);
    } else {
        Brimsel::SoundManagerPC::GetInstance().SetCueVolume(m_backingCue, m_backingVolume);
    }
    SetColour();
}

void SpeedControl::Render(const Vector3&)
{
    if (!(m_alpha > 0.001f) || !m_texture)
        return;
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    // Half the spacing used below, so the bands and the gaps between them are equally thick. The
    // corners alternate between upper and lower edge, as a triangle strip needs.
    const float thick = width / 6.0f;
    const std::array<std::array<float, 2>, 6> corners = {{{-width * 0.5f, -width * 0.5f},
                                                          {-width * 0.5f, -width * 0.5f - thick},
                                                          {0.0f, 0.0f},
                                                          {0.0f, -thick},
                                                          {width * 0.5f, -width * 0.5f},
                                                          {width * 0.5f, -width * 0.5f - thick}}};
    std::array<ImmediateVertex, 6> chevron;
    for (std::size_t i = 0; i < corners.size(); ++i)
        chevron[i] = ImmediateVertex{corners[i][0], corners[i][1], 0.0f, 0.0f, 0.0f, 1.0f, m_colour.argb, 0.5f, 0.5f};
    const float spacing = width / 3.0f;
    // One full cycle of the phase moves the row by exactly one spacing, so each chevron lands
    // where the next one was and the wrap doesn't show as a jump.
    const float start = static_cast<float>(m_scrollPhase) / 65536.0f * spacing - height * 0.5f;
    m_texture->Bind();
    for (int k = 0; k < 4; ++k) {
        SetQuadWorld(Vector3{1.0f, 1.0f, 1.0f}, 0.0f, Vector3{0.0f, start + static_cast<float>(k) * spacing, -5550.0f});
        DrawVertices(6, chevron.data(), kImmediateTriangleStrip);
    }
    m_texture->Unbind();
}
