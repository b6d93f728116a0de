/*
 * Draws the miss crosses and the short-lived pictures over the playfield. A popup taken from
 * AcquirePopup goes on to one of the Show methods, which restart it through Init and set its
 * timer. Update runs that timer down and Render turns what is left of it into a size; a timer at
 * zero makes Render treat the control as a cross. LatchPopupCount must run before the popups'
 * updates, because it turns the count they left last frame into their common speed.
 */
#include "game/hud/MissControl.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int MissControl::s_instanceCount = 0;
TextureRef MissControl::s_crossTexture;
TextureRef MissControl::s_criticalTexture;
TextureRef MissControl::s_ultraRareTexture;
// Indexed by combo size minus one: a combo of 3 sits in slot 2, a combo of 10 in slot 9, and slots
// 0 and 1 are not filled.
std::array<TextureRef, 10> MissControl::s_comboTextures;
std::unique_ptr<std::array<MissControl, MissControl::kPopupCount>> MissControl::s_popupPool;
int MissControl::s_popupCount = 0;
int MissControl::s_nextPopup = 0;
int MissControl::s_visiblePopups = 0;
float MissControl::s_popupTimeFactor = 1.0f;

namespace {

constexpr float kMarkerLife = 1.66f;
constexpr float kMarkerSize = 62.0f;
constexpr float kHurriedTimer = 0.0691667f;
constexpr float kHeld = 0.65f;
constexpr std::int16_t kShakeFrames = 30;
// Six turns of 16-bit angle over the popup's life, and the turning points
// of its grow, hold, swell and shrink.
constexpr float kLifeTurns = 6.0f * 360.0f * 182.0f;
constexpr float kQuarter = 16380.0f;
constexpr float kHalf = 32760.0f;
constexpr float kHoldEnd = 360360.0f;
constexpr float kSwellEnd = 376740.0f;

}  // namespace

MissControl::MissControl()
{
    m_locked = true;
    if (s_instanceCount == 0) {
        s_crossTexture = LoadLocalisedTexture("hud_cross.tex");
        s_criticalTexture = LoadLocalisedTexture("critical.tex");
        s_ultraRareTexture = LoadLocalisedTexture("ultra_rare_plus_50.tex");
        for (int count = 3; count <= 10; ++count) {
            char name[32];
            std::snprintf(name, sizeof name, "combo_%d.tex", count);
            s_comboTextures[static_cast<std::size_t>(count - 1)] = LoadLocalisedTexture(name);
        }
    }
    ++s_instanceCount;
    Init();
    // Init has just made it visible. Hidden is what AcquirePopup takes for free, so a new pool
    // starts with every popup available.
    m_visible = false;
}

MissControl::~MissControl()
{
    if (--s_instanceCount < 1) {
        s_crossTexture.Reset();
        s_criticalTexture.Reset();
        s_ultraRareTexture.Reset();
        for (TextureRef& texture : s_comboTextures)
            texture.Reset();
    }
}

void MissControl::Init()
{
    m_angle = 0.0f;
    m_visible = true;
    m_playsCue = true;
    m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
    m_isPopup = false;
    m_missIndex = 0;
    m_texture = s_crossTexture;
    m_timeScale = 1.0f;
    m_removeRequested = false;
    m_isCombo = false;
    // Zeroed before Reset, which hides a control whose timer still runs; a popup taken over while
    // busy would vanish otherwise.
    m_timer = 0.0f;
    m_value = 0;
    Reset();
}

void MissControl::Release() { m_texture.Reset(); }

void MissControl::Reset()
{
    m_colour = Colour(0xFFFFFFFFu);
    m_shakeFrames = 0;
    m_struck = false;
    if (m_timer > 0.0f) {
        m_colour.argb &= 0x00FFFFFFu;
        m_visible = false;
    }
}

bool MissControl::RequestClose()
{
    // Popups carry index 3 once a Show method has run; the crosses stay below it.
    if (m_missIndex >= 3)
        return false;
    return HUDControl3d::RequestClose();
}

void MissControl::OnForcedPause()
{
    if (g_globals.misses >= m_missIndex + 1) {
        m_colour.argb |= 0xFF000000u;
        m_shakeFrames = 0;
        m_struck = true;
    }
}

void MissControl::CreatePopupPool(ControlList& list)
{
    DestroyPopupPool();
    s_popupPool = std::make_unique<std::array<MissControl, kPopupCount>>();
    s_popupCount = kPopupCount;
    s_nextPopup = 0;
    list.SetBeforeUpdate(&LatchPopupCount);
    for (MissControl& popup : *s_popupPool) {
        list.Add(&popup);
        popup.m_persistent = true;
    }
}

void MissControl::DestroyPopupPool()
{
    // Pool members still listed would leave dangling nodes behind.
    if (s_popupPool && g_globals.controlList != nullptr) {
        for (MissControl& popup : *s_popupPool)
            g_globals.controlList->Remove(&popup);
    }
    s_popupPool.reset();
    s_popupCount = 0;
}

MissControl* MissControl::GetPoolPopup(int index)
{
    if (!s_popupPool || index < 0 || index >= s_popupCount)
        return nullptr;
    return &(*s_popupPool)[static_cast<std::size_t>(index)];
}

MissControl* MissControl::AcquirePopup()
{
    if (s_popupCount == 0)
        return nullptr;
    const int start = s_nextPopup;
    // Searches round the ring from the last slot handed out: with start 10 and slots 10 and 11
    // showing, the third step gives (10 + 2) % 12 = 0. Nothing is marked as taken here, so until a
    // Show method makes the popup visible the next call returns the same one.
    for (int step = 0; step < s_popupCount; ++step) {
        const int index = (start + step) % s_popupCount;
        if (!GetPoolPopup(index)->m_visible) {
            s_nextPopup = index;
            return GetPoolPopup(index);
        }
    }
    return GetPoolPopup(start);
}

void MissControl::ShowTextured(MissControl* popup, float x, float y, float z, const TextureRef& texture)
{
    popup->Init();
    popup->m_position = Vector3{x, y, z};
    popup->m_colour.argb |= 0xFF000000u;
    popup->m_texture = texture;
    popup->m_isPopup = true;
    popup->m_timer = kPopupLife;
    popup->m_missIndex = 3;
    popup->m_struck = true;
    popup->m_shakeFrames = 0;
    popup->m_size = Vector3{TextureWidth(texture) + 1.0f, TextureHeight(texture) + 1.0f, 0.0f};
}

void MissControl::KeepInsideScreen(MissControl* popup)
{
    const float halfW = GetVirtualScreenWidth() * 0.5f;
    const float halfH = GetVirtualScreenHeight() * 0.5f;
    const float hx = popup->m_size.x * 0.5f;
    const float hy = popup->m_size.y * 0.5f;
    Vector3& p = popup->m_position;
    // The position is the centre and the origin is mid-screen: with halfW 240 and a popup 80 wide,
    // x = 230 becomes 200. For a picture larger than the screen the later left and bottom tests
    // win.
    if (p.x + hx > halfW)
        p.x = halfW - hx;
    if (p.y + hy > halfH)
        p.y = halfH - hy;
    if (p.x - hx < -halfW)
        p.x = hx - halfW;
    if (p.y - hy < -halfH)
        p.y = hy - halfH;
}

void MissControl::ShowComboPopup(MissControl* popup, float x, float y, float z, int count)
{
    if (popup == nullptr)
        return;
    ShowTextured(popup, x, y, z, s_comboTextures[static_cast<std::size_t>(std::clamp(count - 1, 0, 9))]);
    popup->m_isCombo = true;
    popup->m_value = count;
    // The value chooses the cue in PlayPopInCue. In ARCADE it follows the meter, rounded up from a
    // fraction of 0.35: 4.4 gives 5, 4.2 gives 4.
    if (g_globals.gameMode == GameMode::ARCADE)
        popup->m_value = static_cast<int>(WaveManager::GetInstance().m_meter + 0.65f);
    KeepInsideScreen(popup);
}

void MissControl::ShowCriticalPopup(MissControl* popup, float x, float y, float z)
{
    if (popup == nullptr)
        return;
    ShowTextured(popup, x, y, z, s_criticalTexture);
    KeepInsideScreen(popup);
}

void MissControl::ShowUltraRarePopup(MissControl* popup, float x, float y, float z)
{
    if (popup == nullptr)
        return;
    ShowTextured(popup, x, y, z, s_ultraRareTexture);
    popup->m_timeScale = 0.5f;
    KeepInsideScreen(popup);
}

void MissControl::ShowPopupAt(MissControl* popup, const Vector3& position, int value, const TextureRef& texture)
{
    if (popup == nullptr)
        return;
    if (texture) {
        ShowTextured(popup, position.x, position.y, position.z, texture);
        popup->m_playsCue = false;
        return;
    }
    // Without a texture this becomes a marker: Init leaves the cross texture in place and
    // m_isPopup false, so Render draws the struck half, no cue plays and the crowd speed-up does
    // not apply. Its timer starts at kPopInTime, so there is no delay.
    popup->Init();
    popup->m_position = position;
    popup->m_colour.argb |= 0xFF000000u;
    popup->m_timer = kMarkerLife;
    popup->m_missIndex = 3;
    popup->m_struck = true;
    popup->m_shakeFrames = value > 0 ? kShakeFrames : 0;
    popup->m_size = Vector3{kMarkerSize, kMarkerSize, kMarkerSize};
    const float half = kMarkerSize * 0.5f;
    const float halfW = GetVirtualScreenWidth() * 0.5f;
    const float halfH = GetVirtualScreenHeight() * 0.5f;
    popup->m_position.x = std::clamp(popup->m_position.x, half - halfW, halfW - half);
    popup->m_position.y = std::clamp(popup->m_position.y, half - halfH, halfH - half);
}

void MissControl::HurryPopups()
{
    for (int i = 0; i < s_popupCount; ++i) {
        MissControl* popup = GetPoolPopup(i);
        // The new timer lands on kQuarter in PopupScale, full size with only the shrink to come. A
        // popup still in its opening delay skips past kPopInTime here and so plays no cue.
        if (popup->m_visible)
            popup->m_timer = std::min(popup->m_timer, kHurriedTimer);
    }
}

void MissControl::LatchPopupCount()
{
    // One popup last frame gives 1.5, three give 3.5; after an empty frame it is 0.5, so time
    // still moves for a popup just shown. This frame's count is complete only once all have
    // updated, hence the previous one.
    s_popupTimeFactor = static_cast<float>(s_visiblePopups) + 0.5f;
    s_visiblePopups = 0;
}

// Each neighbour nearer than reach pushes in proportion to the overlap: at zoom 1, 40 units apart
// and with dt 1/60, 30 * 15 / 60 moves this popup 7.5 units away. The offsets are applied after
// the loop, so all neighbours are measured from the same place.
void MissControl::PushApart(float dt)
{
    const float zoom = g_globals.camera != nullptr ? g_globals.camera->m_zoom : 1.0f;
    const float reach = 70.0f * zoom * zoom;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    for (int i = 0; i < s_popupCount; ++i) {
        const MissControl* other = GetPoolPopup(i);
        if (other == this || !other->m_visible)
            continue;
        const float dx = other->m_position.x - m_position.x;
        const float dy = other->m_position.y - m_position.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        if (!(distance < reach))
            continue;
        float ux = 0.0f;
        float uy = 0.0f;
        // Two popups on one spot have no direction between them and the division would fail, so a
        // random one is picked.
        if (distance == 0.0f) {
            const auto angle = static_cast<Angle16>(GlobalRandom.NextInt(65536));
            ux = SinAngle16(angle);
            uy = CosAngle16(angle);
            distance = 1.0f;
        } else {
            ux = dx / distance;
            uy = dy / distance;
        }
        offsetX -= ux * (reach - distance) * dt * 15.0f;
        offsetY -= uy * (reach - distance) * dt * 15.0f;
    }
    m_position.x += offsetX;
    m_position.y += offsetY;
}

void MissControl::PlayPopInCue()
{
    char name[16];
    const char* cue = "New-best-score";
    if (m_isCombo) {
        std::snprintf(name, sizeof name, "combo-%i", std::clamp(m_value - 2, 1, 8));
        cue = name;
    }
    PlaySoundCue(0.25f, 1.0f, {}, cue, g_globals.soundEffectPool);
}

void MissControl::Update(float dt)
{
    const int misses = g_globals.misses;
    if (!m_struck && misses >= m_missIndex + 1) {
        m_colour.argb |= 0xFF000000u;
        m_shakeFrames = kShakeFrames;
        m_struck = true;
    }
    if (m_isPopup) {
        ++s_visiblePopups;
        // Runs on the unscaled dt, so a crowded screen shortens the popups' lives without
        // strengthening the push.
        PushApart(dt);
        dt *= m_timeScale * s_popupTimeFactor;
    }
    if (m_timer > 0.0f && !g_globals.paused) {
        const float old = m_timer;
        m_timer -= dt;
        m_position.z = 0.0f;
        // True only in the frame where the timer crosses kPopInTime, the end of the opening delay.
        if (old >= kPopInTime && kPopInTime > m_timer && m_isPopup && m_playsCue)
            PlayPopInCue();
        if (m_timer <= 0.0f) {
            // The popup is still visible while the handler runs, so an AcquirePopup call made from
            // it passes over this one while another is free.
            m_onRemoved.Invoke(this);
            m_visible = false;
        }
    }
    // Misses can go down again: the cross with index 0 loses its mark, with a shake, once the
    // count is back at 0.
    if (m_timer <= 0.0f && m_struck && misses <= m_missIndex) {
        m_colour.argb |= 0xFF000000u;
        m_shakeFrames = kShakeFrames;
        m_struck = false;
    }
}

float MissControl::PopupScale() const
{
    // Falls from 393120 to 0 as the timer runs down: the size grows from about nothing to 1 at
    // 376740, sinks to 0.65 towards 360360, holds there until 32760, swells back to 1 at 16380 and
    // shrinks away.
    const float turns = m_timer / kPopInTime * kLifeTurns;
    const float s = std::fabs(SinAngle16(static_cast<Angle16>(static_cast<std::int64_t>(turns) & 0xFFFF)));
    if (turns <= kQuarter || turns >= kSwellEnd)
        return s;
    if ((turns > kQuarter && turns < kHalf) || (turns > kHoldEnd && turns < kSwellEnd))
        return std::max(s, kHeld);
    return kHeld;
}

void MissControl::Render(const Vector3&)
{
    Vector3 offset;
    if (m_shakeFrames > 0) {
        offset.x = static_cast<float>(static_cast<int>(GlobalRandom.NextInt(0) >> 29) - 4);
        offset.y = static_cast<float>(static_cast<int>(GlobalRandom.NextInt(0) >> 29) - 4);
        // Counted in Render calls, not seconds, and ahead of the early returns, so a shake also
        // runs out while nothing is drawn.
        --m_shakeFrames;
    }
    float scale = 1.0f;
    if (m_timer > 0.0f) {
        if (m_timer > kPopInTime)
            return;
        scale = PopupScale();
    } else {
        if (g_globals.gameMode == GameMode::ARCADE || g_globals.gameMode == GameMode::ZEN)
            return;
        const float slide = std::fabs(g_globals.menuSlide);
        if (slide >= 1.0f)
            return;
        offset.y += -3.0f * m_position.y * slide;
    }
    float uLeft = 0.0f;
    float uRight = 0.5f;
    // The cross texture holds two pictures side by side, unstruck on the left and struck on the
    // right; a popup's picture fills its whole texture.
    if (m_isPopup) {
        uRight = 1.0f;
    } else if (m_struck) {
        uLeft = 0.5f;
        uRight = 1.0f;
    }
    const Vector3 screen = GetScreenPosition();
    const Vector3 at{screen.x + offset.x, screen.y + offset.y, screen.z + offset.z};
    DrawTexturedQuad(m_texture, Vector3{m_size.x * scale, m_size.y * scale, m_size.z * scale}, m_angle, at,
                     m_colour.argb, uLeft, uRight, 0.0f, 1.0f);
}
