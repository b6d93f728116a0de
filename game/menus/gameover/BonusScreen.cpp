/*
 * Shows bonus awards one after another on a sliding board, then their total, and sends the total
 * to the score as flying stars. m_clock drives everything: below zero the board comes in, up to
 * kHoldEnd it rests, and after that it leaves. The number of awards added sets EndTime, when the
 * drum roll stops and StartFinale runs. Update works out offsets, values and scales, Render draws
 * from them, and OnStarLanded adds each star's value to the score.
 */
#include "game/menus/gameover/BonusScreen.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/sound/SoundManagerPC.h"
#include "engine/text/BitmapFont.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/scores/HighScoreTable.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

TextureRef BonusScreen::s_boardTexture;
int BonusScreen::s_landedStars = 0;
const Vector3 BonusScreen::kTotalOffset{50.0f, -88.0f, 0.0f};
const Vector3 BonusScreen::kRowOrigin{-105.0f, 40.0f, 0.0f};

namespace {

// Bonus cues play at full volume, whatever the effects volume.
Brimsel::BrimselSoundPC* PlayBonusCue(const char* name)
{
    return PlaySoundCue(0.0f, 1.0f, {}, name, g_globals.soundEffectPool);
}

void StartEmitter(const char* name, const Vector3& at)
{
    if (MenuWorld* world = MenuWorld::GetInstance()) {
        if (MenuEmitter* emitter = world->CreateEmitter(HashNameLower(name)))
            emitter->Place(at, false);
    }
}

float Sin(float degrees) { return SinAngle16(Angle16FromDegrees(degrees)); }

// The range takes in previous but not now, so a value between two updates counts once: going from
// 0.9 to 1.1 crosses 1.0, and the next update, from 1.1, does not.
bool Crossed(float previous, float now, float value) { return previous <= value && value < now; }

Vector3 Sum(const Vector3& a, const Vector3& b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

BonusScreen::BonusScreen()
{
    if (!s_boardTexture)
        s_boardTexture = LoadLocalisedTexture("arcade_diolog_box.tex");
    m_texture = s_boardTexture;
    m_size = Vector3{TextureWidth(m_texture) * 0.5f, TextureHeight(m_texture) * 0.5f, 0.0f};
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
}

BonusScreen::~BonusScreen()
{
    m_texture.Reset();
    m_awards.clear();
}

void BonusScreen::AddAward(const char* title, Colour colour, const TextureRef& texture, std::int32_t points)
{
    m_bonusTotal += points;
    AwardEntry& entry = m_awards.emplace_back();
    std::snprintf(entry.title, sizeof(entry.title), "%s", title ? title : "");
    entry.points = points;
    entry.colour = colour;
    entry.texture = texture;
}

// Three awards give 3.25 steps after the first reveal, so the total waits a quarter step after the
// last row's turn.
float BonusScreen::EndTime() const { return (static_cast<float>(m_awards.size()) + 0.25f) * kAwardStep + kFirstReveal; }

void BonusScreen::UpdateSlide(float previous)
{
    Vector3 unlisted{1.0f, 1.0f, 1.0f};
    Vector3& tint = g_globals.controlList ? g_globals.controlList->m_worldTint : unlisted;
    const float height = GetVirtualScreenHeight();
    // Weight 1 brings the tint to 0.5 and weight 0 leaves it as it is. Without a control list this
    // works on a throwaway value.
    auto dim = [&tint](float weight) {
        tint.x += (0.5f - tint.x) * weight;
        tint.y += (0.5f - tint.y) * weight;
        tint.z += (0.5f - tint.z) * weight;
    };
    if (m_clock > kHoldEnd) {
        const float g = (m_clock - kHoldEnd) / kOutro;
        dim(1.0f - g);
        m_slideOffset = Vector3{0.0f, 0.75f * height * g * g, 0.0f};
    } else if (m_clock < 0.0f) {
        if (Crossed(previous, m_clock, 0.2f - kIntro))
            PlayBonusCue("Pause");
        const float t = std::fabs(m_clock / kIntro);
        dim(1.0f - t);
        // The sine runs to 100 degrees, not 90, so the board goes about 1.5% too far and settles
        // back; the divisor, close to the sine of 100 degrees, brings the offset to about 0 at the
        // end.
        m_slideOffset = Vector3{0.0f, -0.75f * height * (1.0f - Sin((1.0f - t) * 100.0f) / 0.985014f), 0.0f};
    } else {
        // Stopped once: the pointer is cleared, and Update starts a roll only before EndTime.
        if (m_clock >= EndTime() && m_drumRoll) {
            StopSoundCue("Bonus-drum-roll", m_drumRoll, g_globals.soundEffectPool);
            m_drumRoll = nullptr;
        }
        m_slideOffset = Vector3{};
        tint = Vector3{0.5f, 0.5f, 0.5f};
    }
}

void BonusScreen::UpdateRows(float dt)
{
    Vector3 anchor =
        Sum(Sum(Sum(m_position, m_slideOffset), Sum(m_shakeOffset, kRowOrigin)), Vector3{kValueColumn, 0.0f, 0.0f});
    for (std::size_t i = 0; i < m_awards.size(); ++i) {
        AwardEntry& award = m_awards[i];
        const float u = (m_clock - kFirstReveal - static_cast<float>(i)) / kAwardStep;
        if (u >= 0.0f && u <= 1.0f) {
            const float f = std::fmod(m_clock - kFirstReveal, kAwardStep);
            const auto alpha = static_cast<std::uint32_t>(255.0f * std::clamp(f / 0.1f, 0.0f, 1.0f));
            award.colour = Colour((award.colour.argb & 0x00FFFFFFu) | (alpha << 24));
            // True on the one update in which f passes 0.2, so burst, shake and sound come once
            // per row.
            if (f - dt < 0.2f && 0.2f <= f) {
                const float side = i % 2 == 0 ? 1.0f : -1.0f;
                StartEmitter("bonus_mode_fx_red", Vector3{side * anchor.x, anchor.y, 0.0f});
                StartEmitter("bonus_mode_fx_blue", Vector3{-side * anchor.x, anchor.y, 0.0f});
                StartEmitter("impact_fx", anchor);
                m_shakeTime = m_shakeDuration = 0.1f;
                m_shakeStrength = 10.0f;
                m_shakeAngle = static_cast<std::uint16_t>(GlobalRandom.NextInt(65338));
                char cue[32];
                std::snprintf(cue, sizeof(cue), "Bonus-Explosion-%i", 2 * static_cast<int>(i) + 1);
                PlayBonusCue(cue);
            }
            // As f goes from 0.2 to 0.3, b goes from 0 to 1. The value jumps to half and counts
            // up, so 10 shows 7 at b = 0.5; the pop peaks at b = 0.75, about 15% too big, and ends
            // at 1.
            const float b = std::clamp((f - 0.2f) / 0.1f, 0.0f, 1.0f);
            award.shownValue = b > 0.0f
                ? static_cast<std::int32_t>(static_cast<float>(award.points * award.multiplier) * (0.5f + 0.5f * b))
                : 0;
            award.popScale = Sin(b * 120.0f) / 0.866282f;
        } else {
            // This covers rows whose turn has not come as well as those done; Render leaves out
            // the first kind.
            award.colour = Colour(award.colour.argb | 0xFF000000u);
            award.shownValue = award.points * award.multiplier;
            award.popScale = 1.0f;
        }
        anchor.y += kRowStep;
    }
}

void BonusScreen::UpdateShake(float dt)
{
    if (m_shakeTime <= 0.0f) {
        m_shakeOffset = Vector3{};
        return;
    }
    m_shakeTime -= dt;
    // The swing shrinks with the time left: 0.05 of 0.1 at strength 10 gives 5. Code that starts a
    // shake must set the duration too, as it is the divisor.
    const float amplitude = m_shakeTime * m_shakeStrength / m_shakeDuration;
    const Vector3 target{amplitude * SinAngle16(m_shakeAngle), amplitude * CosAngle16(m_shakeAngle), 0.0f};
    const float dx = target.x - m_shakeOffset.x;
    const float dy = target.y - m_shakeOffset.y;
    // Within 5 units of the target, the angle turns by 150 to 210 degrees at 182 units each, which
    // puts the next target on nearly the opposite side; the 16-bit angle wraps.
    if (dx * dx + dy * dy < 25.0f)
        m_shakeAngle = static_cast<std::uint16_t>(
            m_shakeAngle + static_cast<std::int32_t>((150.0f + 60.0f * GlobalRandom.NextFloat(1.0f)) * 182.0f));
    m_shakeOffset.x += dx * kShakeFollow;
    m_shakeOffset.y += dy * kShakeFollow;
}

void BonusScreen::Update(float dt)
{
    // m_clock is taken as already moved on by dt, so this is its value at the last update.
    const float previous = m_clock - dt;
    const float end = EndTime();
    if (m_clock > kHoldEnd + kOutro)
        m_removeRequested = true;
    if (!m_drumRoll && m_clock > 0.0f && m_clock < end) {
        m_drumRoll = PlayBonusCue("Bonus-drum-roll");
        if (m_drumRoll)
            Brimsel::SoundManagerPC::GetInstance().SetCueVolume(m_drumRoll, 0.0f);
    }
    // The slide comes first because UpdateRows places its emitters by m_slideOffset; a shake
    // started there takes effect in UpdateShake at the end.
    UpdateSlide(previous);
    UpdateRows(dt);
    if (m_drumRoll) {
        const float volume = 0.5f + 0.666f * std::clamp(m_clock / (2.0f * kAwardStep + kFirstReveal), 0.0f, 1.0f);
        Brimsel::SoundManagerPC::GetInstance().SetCueVolume(m_drumRoll, volume);
    }
    if (m_clock > end) {
        if (Crossed(previous, m_clock, end))
            StartFinale();
        const float e = std::clamp((m_clock - end) / 0.2f, 0.0f, 1.0f);
        m_shownTotal = static_cast<std::int32_t>((0.5f + 0.5f * e) * static_cast<float>(m_bonusTotal));
        m_totalPop = Sin(e * 115.0f) / 0.906596f;
    } else {
        m_shownTotal = 0;
        m_totalPop = 0.0f;
        // Entered before the stars fly, so the bonus is added to the score by hand. The flag is
        // set even when there is no list, so this is tried once.
        if (!m_scoreInserted) {
            if (HighScoreList* list =
                    HighScoreTable::GetInstance().GetList(g_globals.gameMode, HighScoreTable::kOwnScoresType))
                HighScoreTable::InsertDefaultPlayer(*list, static_cast<std::int64_t>(m_bonusTotal) + g_globals.score);
            m_scoreInserted = true;
        }
    }
    UpdateShake(dt);
}

void BonusScreen::StartFinale()
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    const Vector3 corner{10.0f - width * 0.5f, height * 0.5f - 10.0f, 0.0f};
    const Vector3 centre = Sum(Sum(m_position, m_slideOffset), Sum(m_shakeOffset, kTotalOffset));
    ScreenServices& services = ScreenServices::GetInstance();
    const auto landed =
        ScreenServices::CoinLandedDelegate::Callee<BonusScreen>(this, &BonusScreen::OnStarLanded).ToDelegate();
    // The two batches add up to the total: 20 goes out as 6 and 14, and only the first batch names
    // the impact effect.
    if (m_bonusTotal >= 6) {
        services.SpawnCoins("bonus_star_trail", corner, 6, 6, centre, 0.0f, 65338.0f, -0.05f, -0.5f,
                            "bonus_star_impact", landed);
        services.SpawnCoins("bonus_star_trail", corner, m_bonusTotal - 6, 6, centre, 0.0f, 65338.0f, -0.05f, -0.3f,
                            nullptr, landed);
    } else {
        services.SpawnCoins("bonus_star_trail", corner, m_bonusTotal, 6, centre, 0.0f, 65338.0f, -0.05f, -0.3f,
                            "bonus_star_impact", landed);
    }
    // Counting from 3, the third star to land makes 6 and the sixth makes 9, which resets the
    // count; the ninth then makes 3.
    s_landedStars = 3;
    services.ShakeCamera(centre, 0.3f, 1.0f);
    StartEmitter("impact_fx", centre);
    PlayBonusCue("equip-unlock");
}

void BonusScreen::OnStarLanded(std::int32_t value)
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    ++s_landedStars;
    if (s_landedStars == 3 || s_landedStars == 6 || s_landedStars >= 9) {
        const Vector3 corner{10.0f - width * 0.5f, height * 0.5f - 10.0f, 0.0f};
        ScreenServices::GetInstance().ShakeCamera(corner, 0.15f, 0.75f);
        PlayBonusCue("Bonus-Firework-Explode");
        StartEmitter("bonus_mode_fx_red", corner);
        const float side = s_landedStars == 3 ? 0.0f : s_landedStars == 6 ? 1.0f : -1.0f;
        const float r1 = GlobalRandom.NextFloat(1.0f);
        const float r2 = GlobalRandom.NextFloat(1.0f);
        StartEmitter("arcade_confetti",
                     Vector3{width * (0.12f * side + 0.05f * r2 - 0.025f), height * 0.5f + 3.0f + 10.0f * r1, 0.0f});
        if (s_landedStars >= 9)
            s_landedStars = 0;
    }
    // Each star scores, not just those that set off an effect.
    ScreenServices::GetInstance().AddScore(value);
}

void BonusScreen::Render(const Vector3& tint)
{
    // The base class and the rows draw from m_position, so the offsets are added for this call
    // only; left in, they would pile up from frame to frame.
    const Vector3 kept = m_position;
    m_position = Sum(m_position, Sum(m_slideOffset, m_shakeOffset));
    HUDControl3d::Render(tint);
    char text[32];
    if (Brimsel::BitmapFont* numbers = g_globals.blueNumbersFont) {
        // The number grows with the count: size 33 at half the total and 40 at the full total,
        // before the pop.
        const float ratio = m_shownTotal > 0 && m_bonusTotal != 0
            ? static_cast<float>(m_shownTotal) / static_cast<float>(m_bonusTotal)
            : 0.0f;
        std::snprintf(text, sizeof(text), "%i", m_shownTotal);
        numbers->DrawText(Utf8Iterator(text), Sum(m_position, kTotalOffset), 0xFFFFFFFFu,
                          (26.0f + 14.0f * ratio) * m_totalPop, 15, 0.0f, 0.0f, nullptr, 0.0f);
    }
    Vector3 row = Sum(m_position, kRowOrigin);
    Brimsel::BitmapFont* font = g_globals.mainFont;
    // Rows are due in order, so the loop ends at the first whose time has not come.
    for (std::size_t i = 0; i < m_awards.size() && static_cast<float>(i) * kAwardStep <= m_clock - kFirstReveal; ++i) {
        const AwardEntry& award = m_awards[i];
        if (award.texture)
            DrawTexturedQuad(
                award.texture,
                Vector3{TextureWidth(award.texture) * 0.5f + 1.0f, TextureHeight(award.texture) * 0.5f + 1.0f, 1.0f},
                0.0f, Vector3{row.x - 35.0f, row.y, row.z}, award.colour.argb);
        if (font) {
            const float width = font->MeasureLine(Utf8Iterator(award.title), 0.0f, nullptr);
            // Long titles shrink to fit 220: a measured width of 22 gives scale 10, while 11 or
            // less keeps 20.
            const float scale = width > 0.0f ? std::min(20.0f, 220.0f / width) : 20.0f;
            font->DrawText(Utf8Iterator(award.title), row, award.colour.argb, scale, 13, 0.0f, 0.0f, nullptr, 0.0f);
            std::snprintf(text, sizeof(text), "%i", award.shownValue);
            font->DrawText(Utf8Iterator(text), Vector3{row.x + kValueColumn, row.y, row.z}, award.colour.argb,
                           24.0f * award.popScale, 15, 0.0f, 0.0f, nullptr, 0.0f);
        }
        row.y += kRowStep;
    }
    m_position = kept;
}
