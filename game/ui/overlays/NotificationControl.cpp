/*
 * Shows a banner whose whole motion is a function of m_bannerTime. The constructor fixes the text
 * and its scale, Update turns the time into m_position and finally a removal request, and Render
 * lays out icon and text from that position. The two backing textures are static and shared by all
 * banners, so LoadTextures has to run before a backing can appear.
 */
#include "game/ui/overlays/NotificationControl.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/text/BitmapFont.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/controls/QuadDrawing.h"

#include <cmath>
#include <string>

TextureRef NotificationControl::s_bannerTexture;
TextureRef NotificationControl::s_unlockTexture;

namespace {

// Seconds on m_bannerTime: dropping in until 0.2, resting until 2.7, gone at 2.9.
constexpr float kArrival = 0.2f;
constexpr float kLeaving = 2.7f;
constexpr float kGone = 2.9f;
constexpr float kBannerX = -95.0f;
constexpr std::uint32_t kTextColour = 0xFF323232u;
constexpr int kLeftCentred = 12;

}  // namespace

NotificationControl::NotificationControl(const char* title, int number, const TextureRef& icon, int style)
{
    m_texture = icon;
    m_persistent = false;
    m_title = title ? title : "";
    // Only the ASCII letters change; the bytes of multi-byte UTF-8 characters fall outside a to z
    // and stay intact.
    for (char& c : m_title) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    float available = 185.0f;
    // The number needs room on the same line, so the title gets less. A negative number leaves
    // m_numberText empty, which Render takes as unnumbered.
    if (style == 1 && number >= 0) {
        available = 170.0f;
        m_numberText = std::to_string(number);
    }
    m_style = style;
    m_textScale = 12.0f;
    available *= 0.85f;
    if (style == 2)
        PlaySoundCue(1.0f, 1.0f, {}, "equip-unlock", g_globals.soundEffectPool);
    if (g_globals.mainFont) {
        const float width = g_globals.mainFont->MeasureLine(Utf8Iterator(m_title.c_str()), 0.0f, nullptr) * m_textScale;
        // Shrinks a long title to fit and never enlarges a short one. With a number the room is
        // 170 x 0.85 = 144.5, so a title 289 wide at scale 12 is drawn at scale 6.
        if (available < width)
            m_textScale = available / width * m_textScale;
    }
    m_bannerTime = 0.0f;
    m_number = number;
    m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
}

NotificationControl::~NotificationControl() { NotificationControl::Release(); }

void NotificationControl::Update(float dt)
{
    const float before = m_bannerTime;
    m_bannerTime += dt;
    const float t = m_bannerTime;
    const float screenHeight = GetVirtualScreenHeight();
    const float lift = m_style == 2 ? 32.0f : 24.0f;
    const float drop = m_style == 2 ? 64.0f : 37.0f;
    // k is 0 at the raised end of the path and 1 at rest. Styles other than 2 go from 24 above the
    // half height to 13 below it, style 2 from 32 above to 32 below.
    float k = 1.0f;
    if (t > kLeaving) {
        if (t > kGone) {
            // Holding the time at kGone keeps k at 0 instead of letting the square grow again.
            m_bannerTime = kGone;
            m_removeRequested = true;
        }
        // The way out is fast at first and slows: at 2.8 s left is 0.5 and k is 0.25.
        const float left = 1.0f - (m_bannerTime - kLeaving) / (kGone - kLeaving);
        k = left * left;
    } else if (t <= kArrival) {
        k = (t / kArrival) * (t / kArrival);
    }
    m_position = Vector3{kBannerX, screenHeight * 0.5f + lift - drop * k, 0.0f};

    if (m_style != 2)
        return;
    // Time is cut into eighths of a second, and a burst comes when the step changes while still
    // below 4. At a steady frame rate that makes three, at 0.125, 0.25 and 0.375 s; a long frame
    // that skips steps makes only one.
    const int now = static_cast<int>(8.0f * m_bannerTime);
    const int previous = static_cast<int>(8.0f * before);
    if (now == previous || now >= 4)
        return;
    static const std::uint32_t confetti = HashNameLower("confetti");
    MenuWorld* world = MenuWorld::GetInstance();
    MenuEmitter* emitter = world ? world->CreateEmitter(confetti) : nullptr;
    if (!emitter)
        return;
    const auto r = static_cast<float>(GlobalRandom.NextInt(5));
    // The step just left, 0, 1 or 2, moves the burst across the screen, around x -100, 0 and 100.
    const float x = GlobalRandom.NextFloat(20.0f) - 10.0f - 100.0f + 100.0f * static_cast<float>(previous);
    emitter->Place(Vector3{x, screenHeight * 0.5f - r - 25.0f, 0.0f}, true);
}

void NotificationControl::Render(const Vector3&)
{
    Brimsel::BitmapFont* font = g_globals.mainFont;
    const auto text = [&](const std::string& words, float x, float y) {
        if (font)
            font->DrawText(Utf8Iterator(words.c_str()), Vector3{x, y, 0.0f}, kTextColour, m_textScale, kLeftCentred,
                           0.0f, 0.0f, nullptr, 0.0f);
    };
    if (m_style == 0 || m_style == 1) {
        const bool numbered = !m_numberText.empty();
        // The texture holds two backings, one above the other: the upper for a banner with a
        // number, the lower for one without.
        DrawTexturedQuad(s_bannerTexture, Vector3{257.0f, 65.0f, 1.0f}, 0.0f, Vector3{0.0f, m_position.y - 16.0f, 1.0f},
                         0xFFFFFFFFu, 0.0f, 1.0f, numbered ? 0.0f : 0.5f, numbered ? 0.46875f : 0.96875f);
        DrawTexturedQuad(m_texture, Vector3{30.0f, 30.0f, 30.0f}, 0.0f, m_position, 0xFFFFFFFFu);
        text(m_title, m_position.x + 25.0f, m_position.y);
        // Uses m_textScale as well, so a title shrunk to fit shrinks its number too.
        if (numbered)
            text(m_numberText, m_position.x + 191.0f, m_position.y);
    } else if (m_style == 2) {
        DrawTexturedQuad(s_unlockTexture, Vector3{257.0f, 65.0f, 1.0f}, 0.0f, Vector3{0.0f, m_position.y, 1.0f},
                         0xFFFFFFFFu, 0.0f, 1.0f, 0.0f, 0.984375f);
        DrawTexturedQuad(m_texture, Vector3{32.0f, 32.0f, 32.0f}, 0.0f,
                         Vector3{m_position.x, m_position.y + 16.0f, m_position.z}, 0xFFFFFFFFu);
        text(m_title, m_position.x + 18.0f, m_position.y + 16.0f);
    }
}

void NotificationControl::LoadTextures()
{
    s_bannerTexture = LoadLocalisedTexture("achievment_banner.tex");
    s_unlockTexture = LoadLocalisedTexture("hud_unlocked_dialog.tex");
}

void NotificationControl::UnloadTextures()
{
    // A banner still showing after this draws its icon and text without a backing.
    s_bannerTexture.Reset();
    s_unlockTexture.Reset();
}
