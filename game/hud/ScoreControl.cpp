/*
 * Shows the running score in the top-left corner with an icon, and around it the best score, the
 * CASINO streak, the ARCADE multiplier and, as the menu slides in, a caption and banner. Update
 * works out the counts, sizes and positions; Render passes the icon to the base class and
 * RenderBack draws the text. The shown score chases g_globals.score and can lag behind it.
 * menuSlide steers the layout: at zero the score sits beside the icon, towards 1 it moves to its
 * menu place, and at -1 it is not drawn.
 */
#include "game/hud/ScoreControl.h"

#include "engine/sound/SoundEffectPool.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/hud/HudMotion.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/round/RoundScreens.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/scores/BestScore.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

float ScoreControl::s_countUpCooldown = 0.0f;
float ScoreControl::s_streakTimer = 0.0f;
int ScoreControl::s_newBestPhase = 0;

namespace {

constexpr float kIconSize = 26.0f;
constexpr float kNumberSize = 48.0f;
constexpr int kAlignLeftMiddle = 4;
constexpr int kAlignRightMiddle = 6;
constexpr float kSlideAway = 130.0f;

Utf8Iterator Text(const char* text) { return Utf8Iterator(text); }

// 62.4 is kNumberSize at the largest text scale, 48 * 1.3. The result is fixed at the first call,
// so the font must be loaded by then; DrawScore sees to that by returning early without one.
float WidestScoreWidth()
{
    static const float widest =
        g_globals.numbersFont != nullptr ? g_globals.numbersFont->MeasureWidth(Text("000")) * 62.4f : 0.0f;
    return widest;
}

bool IsArcade() { return g_globals.gameMode == GameMode::ARCADE; }

bool ShowsHighScore() { return g_globals.saveData != nullptr && g_globals.saveData->goShowHighScore; }

}  // namespace

ScoreControl::ScoreControl()
{
    m_locked = true;
    m_iconTexture = LoadLocalisedTexture("hud_fruit.tex");
    Reset();
}

ScoreControl::~ScoreControl() { Release(); }

void ScoreControl::Release()
{
    m_iconTexture.Reset();
    m_texture.Reset();
    m_scoreLabelTexture.Reset();
    m_newBestTexture.Reset();
}

void ScoreControl::Reset()
{
    m_texture = m_iconTexture;
    m_pulseAngle = 0;
    m_size = Vector3{kIconSize, kIconSize, kIconSize};
    m_snapPending = true;
    m_streakGlow.fill(0.0f);
    m_streakFruit = 0;
    m_streakLength = 0;
    m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
}

void ScoreControl::OnForcedPause()
{
    m_shownScoreInt = g_globals.score;
    // Straight to full size. The cue needs the phase to pass zero in Update, so it stays silent.
    if (ShowsHighScore())
        m_bannerPhase = 1.0f;
}

// Dims the lit slots, a full glow in a sixteenth of a second. UpdateStreak lights them from the
// front, so a lower slot is never dimmer than a higher one and the walk can stop at the first dark
// one. A new fruit is taken over only once slot 0 is dark, so the old streak fades out before the
// new one lights up.
void ScoreControl::FadeStreak(float dt, bool takeNewFruit)
{
    for (int i = 0; i < kStreakSlots; ++i) {
        float& glow = m_streakGlow[static_cast<std::size_t>(i)];
        if (glow <= 0.0f) {
            glow = 0.0f;
            if (i == 0 && takeNewFruit)
                m_streakFruit = GetFruitStreak().fruit;
            return;
        }
        glow = std::max(glow - 16.0f * dt, 0.0f);
    }
}

void ScoreControl::UpdateStreak(float dt)
{
    const FruitStreak& streak = GetFruitStreak();
    // The first fruit of a run lights nothing: a length of 3 lights slots 0 and 1, drawn as 2 and
    // 4. The cap of 15 makes 1 << 15, or 32768, the highest value.
    m_streakLength = std::min(streak.length - 1, 15);
    if (m_streakLength > 0 && g_globals.gameMode == GameMode::CASINO) {
        if (m_streakFruit == streak.fruit) {
            for (int i = 0; i < m_streakLength; ++i) {
                float& glow = m_streakGlow[static_cast<std::size_t>(i)];
                if (glow < 1.0f)
                    glow = std::min(glow + 6.0f * dt, 1.0f);
            }
            s_streakTimer = 0.0f;
        } else {
            FadeStreak(dt, true);
        }
        return;
    }
    // An ended streak stays up for a quarter of a second before it fades.
    if (s_streakTimer < 0.25f) {
        s_streakTimer += dt;
        return;
    }
    FadeStreak(dt, false);
}

void ScoreControl::Update(float dt)
{
    const int score = g_globals.score;
    UpdateStreak(dt);
    // This comes before the old value is read below, so a reset brings the score up at once
    // without a pulse.
    if (m_snapPending) {
        m_shownScore = static_cast<float>(score);
        m_shownScoreInt = static_cast<int>(m_shownScore);
        m_snapPending = false;
    }

    // A fixed share of the gap per frame, capped on the way up only.
    const int before = m_shownScoreInt;
    // The shown value settles near the score plus 0.6 and is cut to a whole number, so a score of
    // 10 settles at 10.6 and reads 10. Without the bias a climb would near 10 from below and keep
    // reading 9.
    const float bias = score < 0 ? -0.6f : 0.6f;
    const float cap = IsArcade() ? 0.3f * 10.0f : 0.3f;
    m_shownScore += std::min((static_cast<float>(score) + bias - m_shownScore) * 0.1f, cap);
    m_shownScoreInt = static_cast<int>(m_shownScore);

    if (s_countUpCooldown > 0.0f)
        s_countUpCooldown -= dt;
    if (m_shownScoreInt > before) {
        // Half a turn, where the sine is zero, so the pulse starts near the icon's plain size and
        // not with a jump.
        m_pulseAngle = 0x8000;
        RoundScreens& screens = GetRoundScreens();
        if (s_countUpCooldown <= 0.0f && IsArcade() && screens.HasGameOverScreen()) {
            const GameOverSnapshot over = screens.GetGameOverSnapshot();
            if (over.state > 0 && over.stateTime > 0.0f) {
                // Limits the counting sound to one in 0.05 seconds, since the score can rise on
                // every frame.
                s_countUpCooldown = 0.05f;
                PlaySoundCue(1.0f, 1.0f, {}, "Bonus-count-up", g_globals.soundEffectPool);
            }
        }
    }

    m_pulseAngle = DecayPulse(m_pulseAngle, dt);
    const float icon = kIconSize + 6.5f * SinAngle16(m_pulseAngle);
    m_size.x = icon;
    m_size.y = icon;

    const float slideIn = std::clamp(g_globals.menuSlide, 0.0f, 1.0f);
    m_textScale = 0.65f + 0.65f * slideIn;

    // In the menu with a score on the board, the best stays as it was. Otherwise it climbs along
    // once beaten: stored 50 and shown 53 give 53. Without a stored best it is 0, which DrawBest
    // leaves out.
    if (!(g_globals.menuMode && score != 0)) {
        const int stored = GetBestScore();
        const bool known = g_globals.gameMode >= 0 && g_globals.gameMode <= 3 && g_globals.saveData != nullptr;
        m_bestShown = known && stored != 0 ? std::max(stored, m_shownScoreInt) : 0;
    }

    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    const float presence = g_globals.controlList != nullptr ? g_globals.controlList->m_hudPresence : 1.0f;
    // A hidden HUD and a menu slide in either direction add up: presence 0.5 and menuSlide -0.5
    // give 1, the full 130 units to the left.
    const float slide = (1.0f - presence) + std::fabs(g_globals.menuSlide);
    m_base = Vector3{14.3f - width * 0.5f, height * 0.5f - 18.3f, 0.0f};
    m_position = Vector3{m_base.x - kSlideAway * slide, m_base.y, 0.0f};

    if (g_globals.menuSlide <= 0.0f) {
        m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
        m_textPosition = Vector3{m_position.x + 15.6f, m_position.y, 0.0f};
    } else {
        m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
        char text[16];
        std::snprintf(text, sizeof text, "%d", score);
        const float half = g_globals.numbersFont != nullptr
            ? g_globals.numbersFont->MeasureWidth(Text(text)) * m_textScale * kNumberSize * 0.5f
            : 0.0f;
        // The text is drawn from its left edge, so half its width is taken off to centre it 80
        // units from the screen's left. Measuring the real score keeps the target from shifting as
        // the digits count up.
        const Vector3 target{80.0f - width * 0.5f - half, 55.0f, 0.0f};
        // Starts from m_base, not m_position, or the text would be dragged off with the icon.
        m_textPosition = Vector3{m_base.x + 15.6f, m_base.y, 0.0f};
        m_textPosition.x += (target.x - m_textPosition.x) * g_globals.menuSlide;
        m_textPosition.y += (target.y - m_textPosition.y) * g_globals.menuSlide;
    }

    if (g_globals.menuSlide > 0.999f && ShowsHighScore()) {
        const float old = m_bannerPhase;
        // From its resting value of -1.5 the phase needs 0.3 seconds to reach zero, which is the
        // wait before the banner and its cue; growing takes another 0.2.
        m_bannerPhase = std::min(m_bannerPhase + 5.0f * dt, 1.0f);
        m_bannerWobble = m_bannerPhase == 1.0f
            ? static_cast<Angle16>(m_bannerWobble + static_cast<std::int32_t>(49140.0f * dt))
            : Angle16{0};
        if (old <= 0.0f && m_bannerPhase > 0.0f)
            PlaySoundCue(1.0f, 1.0f, {}, "New-best-score", g_globals.soundEffectPool);
    } else {
        m_bannerPhase = std::max(m_bannerPhase - 20.0f * dt, -1.5f);
    }
}

void ScoreControl::Render(const Vector3& tint)
{
    if (!(g_globals.menuSlide > -1.0f))
        return;
    m_colour.argb |= 0xFF000000u;
    HUDControl3d::Render(tint);
}

void ScoreControl::DrawScore(const Vector3& tint) const
{
    Brimsel::BitmapFont* font = g_globals.numbersFont;
    if (font == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_shownScoreInt);
    const float size = m_textScale * kNumberSize;
    float fit = 1.0f;
    float shift = 0.0f;
    if (m_shownScoreInt > 999) {
        const float allowed = WidestScoreWidth();
        const float width = font->MeasureWidth(Text(text)) * size;
        if (width > allowed) {
            // A score 200 wide with 150 allowed is drawn at 0.75 and moved right by 25, so it
            // keeps the centre it would have at full size.
            fit = allowed / width;
            shift = (width - allowed) * 0.5f;
        }
    }
    font->DrawTextEx(Text(text), Vector3{m_textPosition.x + shift, m_textPosition.y, 0.0f},
                     Colour::FromTintedARGB(tint, 0xFFFFFFFFu), size * fit, kAlignLeftMiddle, 1.0f, nullptr, 0.0f, 0.0f,
                     0.0f);
}

void ScoreControl::DrawStreak() const
{
    Brimsel::BitmapFont* font = g_globals.mainFont;
    Brimsel::BitmapFont* numbers = g_globals.numbersFont;
    if (font == nullptr || numbers == nullptr)
        return;
    const int fruit = std::clamp(GetFruitStreak().fruit, 0, std::max(GetFruitCount() - 1, 0));
    Colour colour(0xFFFFFFFFu);
    GetFruitFactColour(&colour, fruit);
    colour.argb |= 0xFF000000u;
    char score[16];
    std::snprintf(score, sizeof score, "%d", m_shownScoreInt);
    float x = numbers->MeasureWidth(Text(score)) * m_textScale * kNumberSize + 5.0f;
    for (int i = 0; i < kStreakSlots; ++i) {
        const float glow = m_streakGlow[static_cast<std::size_t>(i)];
        if (!(glow > 0.0f))
            continue;
        char value[16];
        std::snprintf(value, sizeof value, "%d", 1 << (i + 1));
        // The sine passes its peak at two thirds of the glow and ends at about 0.71, so a value
        // pops up large and settles: slot 0 peaks at 45 and rests near 32.
        const float size = (6.0f * static_cast<float>(i) + 45.0f) * SinAngle16(Angle16FromDegrees(glow * 135.0f));
        font->DrawTextEx(Text(value), Vector3{m_textPosition.x + x, GetVirtualScreenHeight() * 0.5f - 5.0f, 0.0f},
                         colour, size, 0, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
        x += font->MeasureWidth(Text(value)) * size + 5.0f;
    }
}

void ScoreControl::DrawMultiplier(const Vector3& tint) const
{
    PowerService& powers = GetPowerService();
    const int multiplier = powers.GainMultiplier() * powers.GainFactor();
    if (multiplier <= 1 || g_globals.menuMode || g_globals.blueNumbersFont == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "x%d", multiplier);
    g_globals.blueNumbersFont->DrawTextEx(Text(text), Vector3{m_position.x - 11.7f, m_position.y - 33.8f, 0.0f},
                                          Colour::FromTintedARGB(tint, 0xFFFFFFFFu), m_textScale * kNumberSize * 0.75f,
                                          kAlignLeftMiddle, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
}

void ScoreControl::DrawBest(const Vector3& tint) const
{
    if (!(std::fabs(g_globals.menuSlide) < 1.0f) || m_bestShown < 1) {
        s_newBestPhase = 0;
        return;
    }
    float red = 180.0f;
    float green = 128.0f;
    float blue = 5.0f;
    if (m_bestShown == m_shownScoreInt) {
        // Six degrees a frame, 30 frames in all, held during a pause. Halfway, at 90, f is 0.5 and
        // the colour is 140, 139, 15; the cosine makes the change start and end gently.
        if (!g_globals.paused)
            s_newBestPhase = std::min(s_newBestPhase + 6, 180);
        const float f = (1.0f - std::cos(static_cast<float>(s_newBestPhase) * 3.14159265f / 180.0f)) * 0.5f;
        red = std::clamp(180.0f - 80.0f * f, 0.0f, 254.99f);
        green = std::clamp(128.0f + 22.0f * f, 0.0f, 254.99f);
        blue = std::clamp(5.0f + 20.0f * f, 0.0f, 254.99f);
    }
    const std::uint32_t argb = 200u << 24 | static_cast<std::uint32_t>(red) << 16 |
        static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
    Brimsel::BitmapFont* font = g_globals.mainFont;
    if (font == nullptr)
        return;
    // Kept as a copy: a pointer into the string table would dangle once the
    // tables are loaded again.
    static const std::string label = LookupString(187);
    static const float offset = font->MeasureWidth(Text(label.c_str())) * 13.0f - 28.0f;
    const Colour colour = Colour::FromTintedARGB(tint, argb);
    const Vector3 at{m_position.x + offset + 18.2f, m_position.y - 18.72f, 0.0f};
    font->DrawTextEx(Text(label.c_str()), at, colour, 13.0f, kAlignRightMiddle, 0.9f, nullptr, 0.0f, 0.0f, 0.0f);
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_bestShown);
    font->DrawTextEx(Text(text), at, colour, 13.0f, kAlignLeftMiddle, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
}

void ScoreControl::DrawCaptionAndBanner() const
{
    const float left = 80.0f - GetVirtualScreenWidth() * 0.5f;
    DrawTexturedQuad(m_scoreLabelTexture,
                     Vector3{TextureWidth(m_scoreLabelTexture) * 0.5f, TextureHeight(m_scoreLabelTexture) * 0.5f, 1.0f},
                     0.0f, Vector3{left, m_textPosition.y + 48.0f + 5.0f, 0.0f}, 0xFFFFFFFFu);
    if (!(m_bannerPhase > 0.0f) || !m_newBestTexture)
        return;
    // 21840 is 120 degrees at 182 units each. Dividing by its sine makes the banner end at exactly
    // 1 after an overshoot: at phase 0.75 the angle is 90 degrees and the factor about 1.15.
    const float grow = SinAngle16(static_cast<Angle16>(static_cast<int>(m_bannerPhase * 21840.0f) & 0xFFFF)) /
        SinAngle16(static_cast<Angle16>(21840));
    const float wobble = 1.0f + 0.15f * SinAngle16(m_bannerWobble);
    const Vector3 size{(TextureWidth(m_newBestTexture) * 0.5f + 1.0f) * grow * wobble,
                       (TextureHeight(m_newBestTexture) * 0.5f + 1.0f) * grow * wobble, 1.0f};
    DrawTexturedQuad(m_newBestTexture, size, 20.0f,
                     Vector3{left + TextureWidth(m_scoreLabelTexture) * 0.25f, m_textPosition.y + 28.8f, 0.0f},
                     0xFFFFFFFFu);
}

void ScoreControl::RenderBack(const Vector3& tint)
{
    if (g_globals.menuSlide > -1.0f)
        DrawScore(tint);
    if (g_globals.gameMode == GameMode::CASINO) {
        const FruitInfo* info = GetFruitInfo(std::clamp(GetFruitStreak().fruit, 0, std::max(GetFruitCount() - 1, 0)));
        // Takes the icon's place in m_texture until Reset puts the icon back.
        if (info != nullptr && info->hudTexture)
            m_texture = info->hudTexture;
        DrawStreak();
    }
    if (IsArcade())
        DrawMultiplier(tint);
    // Called even when the best is hidden, because that is where DrawBest restarts its colour
    // phase.
    DrawBest(tint);
    if (g_globals.menuSlide > 0.0f)
        DrawCaptionAndBanner();
}
