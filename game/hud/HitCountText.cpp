/*
 * Builds the hit text and its three gradient colours once in the constructor, so that Draw only
 * has to fade and place them.
 */
#include "game/hud/HitCountText.h"

#include "engine/text/BitmapFont.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCentred = 15;

}  // namespace

HitCountText::HitCountText(int hits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%i HIT", hits);
    m_text = text;
    // 0 hits give 1, 5 hits give 0.75, and 20 or more give 0; the clamp keeps larger counts from
    // going negative.
    const float t = std::clamp(1.0f - static_cast<float>(hits) / 20.0f, 0.0f, 1.0f);
    m_stops = {LerpColour(Colour(0xFFFFF4C4u), Colour(0xFFFFD5C2u), t),
               LerpColour(Colour(0xFFD9A62Eu), Colour(0xFFF05640u), t),
               LerpColour(Colour(0xFFFFDA2Eu), Colour(0xFFFF7736u), t)};
}

void HitCountText::Draw(const Vector3& position, float height, float degrees, Colour tint) const
{
    if (g_globals.mainFont == nullptr || height <= 0.0f)
        return;
    // The bitmap font draws one colour: the gradient's middle stop, faded by
    // the tint's alpha.
    const Colour middle = m_stops[1];
    // The tint's own colour is ignored. The middle stop is opaque, so a tint alpha of 128 gives
    // 255 * 128 / 255 = 128.
    const std::uint32_t alpha = middle.GetAlpha() * tint.GetAlpha() / 255u;
    g_globals.mainFont->DrawTextEx(Utf8Iterator(m_text.c_str()), position,
                                   Colour((middle.argb & 0x00FFFFFFu) | alpha << 24), height, kCentred, 1.0f, nullptr,
                                   degrees, 0.0f, 0.0f);
}
