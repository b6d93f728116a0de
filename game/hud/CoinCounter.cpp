/*
 * Shows the player's coins as a number that runs after the real count. Update moves the shown
 * count towards g_globals.coins, and a change of the whole number outside the menus raises the
 * counter, restarts its hold time and bumps the icon. Render only draws the size, position and
 * text that Update and Init left behind.
 */
#include "game/hud/CoinCounter.h"

#include "engine/render/ImmediateDrawing.h"
#include "engine/text/BitmapFont.h"
#include "game/hud/HudMotion.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cstdio>

void CoinCounter::FormatText() { std::snprintf(m_text.data(), m_text.size(), "%i", m_shownCoinsInt); }

void CoinCounter::Init()
{
    // The first counter makes this font and later ones share it; UnloadSharedFonts deletes it.
    if (g_globals.silverNumbersFont == nullptr) {
        g_globals.silverNumbersFont = new Brimsel::BitmapFont;
        g_globals.silverNumbersFont->Load("fonts/zestrel_numbers_silver.fnt");
    }
    m_shownCoinsInt = g_globals.coins;
    m_shownCoins = static_cast<float>(m_shownCoinsInt);
    m_visibility = 0.0f;
    m_texture = LoadLocalisedTexture("hud_coin.tex");
    m_size = Vector3{0.0f, 0.0f, kIconRestSize};
    FormatText();
}

void CoinCounter::Reset()
{
    m_wantedMark = 1.0f;
    m_visibility = std::clamp(m_visibility, 0.0f, 1.0f);
    // A new game shows the count for a while.
    m_visibility = 1.0f;
    m_holdLeft = kHoldTime;
}

void CoinCounter::Update(float dt)
{
    m_wantedMark = 0.0f;
    // Once wanted the counter stands fully up for a while, then falls away.
    if (m_holdLeft > 0.0f)
        m_holdLeft -= dt;
    else
        m_visibility = std::max(m_visibility - 3.0f * dt, 0.0f);

    const int before = m_shownCoinsInt;
    // Covers a quarter of the gap per update, at most 2 upwards; falls are not capped. The extra
    // 0.6 lets the truncated value arrive: from 10.0 towards 11 coins it goes 10.4, 10.7, 10.93,
    // 11.09 and shows 11, then settles near 11.6.
    m_shownCoins += std::min((static_cast<float>(g_globals.coins) + 0.6f - m_shownCoins) * 0.25f, 2.0f);
    m_shownCoinsInt = static_cast<int>(m_shownCoins);
    if (m_shownCoinsInt != before) {
        if (!g_globals.menuMode) {
            m_wantedMark = 1.0f;
            m_pulseAngle = 0x8000;
        }
        FormatText();
    }
    if (m_wantedMark > 0.0f) {
        m_visibility = 1.0f;
        m_holdLeft = kHoldTime;
    }

    m_pulseAngle = DecayPulse(m_pulseAngle, dt);
    // The angle runs from half a turn to 0, so the sine swells and returns: 10.725 at rest, 17.225
    // at the peak. z keeps the rest size.
    m_size.x = m_size.z + 6.5f * SinAngle16(m_pulseAngle);
    m_size.y = m_size.x;

    const float hidden = 1.0f - m_visibility;
    // Fully shown, the icon sits 13 units above the bottom edge; fully hidden, 9.75 below it.
    m_position = Vector3{GetVirtualScreenWidth() * 0.5f - 13.0f,
                         (20.0f - 35.0f * hidden * hidden) * 0.65f - GetVirtualScreenHeight() * 0.5f, 0.0f};
}

void CoinCounter::Render(const Vector3& tint)
{
    if (!(m_visibility > 0.0f))
        return;
    // Without its picture the icon is drawn as a plain quad.
    if (m_texture)
        m_texture->Bind();
    SetQuadWorld(m_size, 0.0f, m_position);
    DrawQuad(Colour::FromFloatRGB(tint.x, tint.y, tint.z));
    if (m_texture)
        m_texture->Unbind();
    if (g_globals.silverNumbersFont != nullptr)
        g_globals.silverNumbersFont->DrawTextEx(Utf8Iterator(m_text.data()),
                                                Vector3{m_position.x - 9.75f, m_position.y, m_position.z},
                                                Colour(0xFFFFFFFFu), 19.5f, 14, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
}
