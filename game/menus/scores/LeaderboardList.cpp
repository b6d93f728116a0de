/*
 * Fills a scrolling menu with score rows and draws them cut to the menu's view. SetSource only
 * picks a score list; the rows are made later, in the first Update that finds that list marked as
 * updated. The taller friend rows also take touches: Render records whether the challenge picture
 * was drawn, OnTouch tests the finger against that picture, and OnTap builds the challenge text
 * and starts a cooldown that Render counts down. Touch handling therefore depends on a Render
 * having run before it.
 */
#include "game/menus/scores/LeaderboardList.h"

#include "engine/render/ImmediateDrawing.h"
#include "engine/text/BitmapFont.h"
#include "game/menus/gameover/FruitFactControl.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/scores/HighScoreTable.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/TouchQueries.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Letters a to z become capitals; every other byte stays as it is.
void UpperCaseAscii(char* text)
{
    for (char* c = text; *c; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    }
}

// The clip holds left, top, right and bottom, with y growing upwards; null draws the text uncut.
void DrawClipped(Brimsel::BitmapFont* font, const char* text, const Vector3& at, std::uint32_t argb, float scale,
                 int flags, const float* clip)
{
    if (!font || !text)
        return;
    // The clip rectangle is rewritten by each draw: a fresh copy every time.
    float band[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* use = nullptr;
    if (clip) {
        std::copy(clip, clip + 4, band);
        use = band;
    }
    font->DrawText(Utf8Iterator(text), at, argb, scale, flags, 0.0f, 0.0f, use, 0.0f);
}

// A picture cut to the band, drawn as a strip; false when nothing is left.
bool DrawClippedPicture(const TextureRef& texture, const Vector3& centre, const Vector2& size, const float* clip,
                        std::uint32_t colour)
{
    if (!texture)
        return false;
    ImmediateVertex quad[4];
    static const float kNoClip[4] = {-1.0e9f, 1.0e9f, 1.0e9f, -1.0e9f};
    if (!FruitFactControl::BuildClippedQuad(quad, centre, size, clip ? clip : kNoClip, colour))
        return false;
    texture->Bind();
    // The quad is already built around its centre, so the world transform stays at unit scale,
    // unturned and at the origin.
    SetQuadWorld(Vector3{1.0f, 1.0f, 1.0f}, 0.0f, Vector3{});
    DrawTriangleStrip(4, quad);
    texture->Unbind();
    return true;
}

}  // namespace

LeaderboardList::~LeaderboardList() { m_onPopulated.Clear(); }

// Clearing m_populated makes Update fill the list again. The old rows stay until the new source is
// marked as updated.
void LeaderboardList::SetSource(int mode, int type)
{
    m_populated = false;
    m_source = HighScoreTable::GetInstance().GetList(mode, type);
}

void LeaderboardList::Update(float dt)
{
    ScrollingMenu::Update(dt);
    if (m_populated || !m_source || !m_source->m_updated)
        return;
    DeleteAllItems();
    m_contentHeight = 0.0f;
    m_contentWidth = 0.0f;
    for (const HighScoreEntry& entry : m_source->m_entries)
        AddItem(new LeaderboardItem(entry.m_name.c_str(), entry.m_rank, static_cast<int>(entry.m_score)));
    // The flag is set after the handler returns, so a SetSource call made inside the handler would
    // not lead to another refill.
    m_onPopulated.Invoke();
    m_populated = true;
}

// Rank 3 and the name "Ann" give "3. ANN"; a null name leaves just "3. ". Text beyond 127 bytes is
// cut off.
LeaderboardItem::LeaderboardItem(const char* name, int rank, int score) : m_score(score), m_rank(rank)
{
    char text[128];
    std::snprintf(text, sizeof(text), "%i. %s", rank, name ? name : "");
    UpperCaseAscii(text);
    SetText(text);
    m_textColour = Colour(0xFF745D3Bu);
    m_height = 25.0f;
}

void LeaderboardItem::Render()
{
    if (!m_text || !m_menu)
        return;
    const float viewWidth = m_menu->GetViewWidth();
    const float viewHeight = m_menu->GetViewHeight();
    const Vector3& menu = m_menu->m_position;
    // The menu's position is the centre of its view, so each edge lies half a view away from it.
    const float clip[4] = {menu.x - viewWidth * 0.5f, menu.y + viewHeight * 0.5f, menu.x + viewWidth * 0.5f,
                           menu.y - viewHeight * 0.5f};
    const float left = menu.x - viewWidth * 0.5f;
    const float right = menu.x + viewWidth * 0.5f;
    const float y = m_position.y + 2.0f * m_textOffset.y;
    DrawClipped(g_globals.mainFont, m_text->c_str(), Vector3{left + m_textOffset.x, y, m_textOffset.z},
                m_textColour.argb, 18.0f, 13, clip);
    char score[16];
    std::snprintf(score, sizeof(score), "%i", m_score);
    // In a view 290 wide and centred on x = 0, the score goes to 145 - 29 = 116 plus the text
    // offset.
    DrawClipped(g_globals.mainFont, score, Vector3{right - 0.1f * viewWidth + m_textOffset.x, y, m_textOffset.z},
                m_textColour.argb, 18.0f, 14, clip);
}

FriendLeaderboardItem::FriendLeaderboardItem(const char* userName, int rank, int score, const char* displayName)
    : LeaderboardItem(userName, rank, score)
{
    std::snprintf(m_userName, sizeof(m_userName), "%s", userName ? userName : "");
    std::snprintf(m_displayName, sizeof(m_displayName), "%s", displayName ? displayName : "");
    char text[32];
    // The base constructor has set "rank. NAME" as the text; this replaces it with the display
    // name alone in capitals, while m_displayName keeps its case.
    std::snprintf(text, sizeof(text), "%s", m_displayName);
    UpperCaseAscii(text);
    SetText(text);
    m_height = 47.0f;
    m_textOffset = Vector3{-68.0f, 0.0f, 0.0f};
    m_challengeEnabled = Brimsel::NetworkManager::GetInstance().GetPreferredNetwork() != 2;
}

const char* FriendLeaderboardItem::RankSuffix(int rank, int language)
{
    if (language != 0 && language != 1)
        return "";
    // Ranks 10 to 19 are caught before the last digit is looked at: 12 gives T, but 22 gives N.
    if (rank / 10 == 1)
        return "T";
    switch (rank % 10) {
    case 1: return "S";
    case 2: return "N";
    case 3: return "R";
    default: return "T";
    }
}

void FriendLeaderboardItem::Render()
{
    // The cooldown is measured in Render calls, not in time, and it runs down even while the row
    // is hidden.
    if (m_challengeCooldown > 0)
        --m_challengeCooldown;
    // Set again below only if part of the challenge picture is left after clipping, so a row
    // scrolled out of the band takes no challenge.
    m_challengeShown = false;
    if (m_rank < 0 || !m_visible)
        return;
    Brimsel::BitmapFont* font = g_globals.mainFont;
    const char* name = m_text ? m_text->c_str() : "";
    float s = 23.0f;
    if (font) {
        const float width = font->MeasureLine(Utf8Iterator(name), 0.0f, nullptr);
        // A name 290 wide gets 23 * 145 / 290 = 11.5. The numbers are drawn at 1.2 times s, so a
        // long name shrinks them too.
        if (width > 145.0f)
            s = 23.0f * 145.0f / width;
    }
    const float width = GetVirtualScreenWidth();
    float band[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* clip = nullptr;
    if (m_menu) {
        const float y = m_menu->m_position.y;
        // The band hangs below the menu's position: with the menu at y = 100, rows show from 96
        // down to -40. Without a menu nothing is cut.
        band[0] = -width;
        band[1] = y - 4.0f;
        band[2] = width;
        band[3] = y - 140.0f;
        clip = band;
    }
    const Vector3 base{m_position.x + m_textOffset.x, m_position.y + m_textOffset.y, m_position.z + m_textOffset.z};
    Brimsel::BitmapFont* numbers = font;
    std::uint32_t colour = 0xFF402217u;
    if (m_isOwnRow) {
        numbers = g_globals.arcadeResultsFont;
        colour = 0xFFFFFFFFu;
        const TextureRef you = FruitFactControl::GetScoreYouTexture();
        DrawClippedPicture(you, base, Vector2{TextureWidth(you) * 0.5f, TextureHeight(you) * 0.5f}, clip, colour);
    } else {
        DrawClipped(font, name, Vector3{base.x, base.y + 16.0f, base.z}, colour, s, 3, clip);
    }
    if (m_rank > 0) {
        char text[128];
        std::snprintf(text, sizeof(text), "%i", m_score);
        DrawClipped(numbers, text, Vector3{base.x + 115.0f, base.y + 16.0f, base.z}, colour, 1.2f * s, 3, clip);
        std::snprintf(text, sizeof(text), "%i%s", m_rank, RankSuffix(m_rank, g_globals.language));
        const Colour bright = Colour::FromTintedARGB(Vector3{5.0f, 5.0f, 5.0f}, colour);
        DrawClipped(g_globals.arcadeResultsFont, text, Vector3{base.x + 175.0f, base.y + 16.0f, base.z}, bright.argb,
                    1.2f * s, 3, clip);
    } else {
        const TextureRef picture = FruitFactControl::GetNoScoreTexture();
        const float scale = m_challengePressed ? 0.95f : 1.0f;
        const std::uint32_t tint = m_challengePressed ? 0xFF808080u : 0xFFFFFFFFu;
        const Vector2 size{TextureWidth(picture) * 0.5f * scale, TextureHeight(picture) * 0.5f * scale};
        if (DrawClippedPicture(picture, Vector3{base.x + 140.0f, base.y - 4.0f, base.z}, size, clip, tint))
            m_challengeShown = true;
    }
}

bool FriendLeaderboardItem::OnTouch(int touchIndex)
{
    m_challengePressed = false;
    if (!m_challengeEnabled || !m_challengeShown || m_challengeCooldown != 0 || !m_menu)
        return false;
    const TouchPoint& touch = GetTouchPoint(touchIndex);
    const float width = GetVirtualScreenWidth();
    if (touch.phase == -1.0f || touch.x < -width || touch.x > width || touch.y < -15.0f || touch.y > 119.0f)
        return false;
    const TextureRef picture = FruitFactControl::GetNoScoreTexture();
    const float qx = m_position.x + m_textOffset.x + 145.0f;
    const float qy = m_position.y + m_textOffset.y;
    // The picture is drawn at half the texture's size, so a quarter of the texture is half the
    // picture: 30 to each side for a texture 120 wide.
    m_challengePressed = std::fabs(touch.x - qx) <= TextureWidth(picture) * 0.25f &&
        std::fabs(touch.y - qy) <= TextureHeight(picture) * 0.25f;
    return m_challengePressed;
}

void FriendLeaderboardItem::OnTap()
{
    if (!m_challengeShown || m_challengeCooldown != 0)
        return;
    m_lastChallenge = FruitFactControl::BuildChallengeText(m_userName);
    // OnTouch and OnTap both refuse the row until Render has run 15 times.
    m_challengeCooldown = 15;
    m_challengePressed = false;
}
