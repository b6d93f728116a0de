// The cut of a fruit and its split into two halves.
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "game/play/coins/Coin.h"
#include "game/play/effects/SliceEffects.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/services/GameCues.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/splats/SplatEntity.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Angles count 182 units to the degree, so 0x7ff8 is 180 x 182 = 32760 and 0x3ffc is 90 x 182 =
// 16380. Two half turns make 65520, 16 units short of the 16-bit wrap, which is under a tenth of a
// degree.
constexpr Angle16 kHalfTurn = 0x7ff8;
constexpr Angle16 kQuarterTurn = 0x3ffc;

// a - b in degrees, the short way round.
float AngleDifference(float a, float b)
{
    const float d = a - b;
    // 350 and 10 differ by 340, so the result is -20; swapped, 10 + 360 - 350 gives 20. One
    // correction is enough for inputs from 0 to 360.
    if (std::fabs(d) > 180.0f)
        return a > b ? d - 360.0f : a + 360.0f - b;
    return d;
}

// Rolls a critical at odds of one in min(counter, chance) / factor. Each hit that passes the first
// checks lowers the counter, even one without an entity, so the odds improve while no critical
// comes. With counter 11, chance 20 and factor 2, the counter drops to 10 and the roll is one in
// 5.
bool RollCritical(const FruitInfo& info, Brimsel::Entity* by)
{
    if (info.scoreless)
        return false;
    if (g_globals.score < 2 || !info.canCritical || g_globals.menuMode || g_globals.bombCountdown > 0.0f)
        return false;
    const CriticalSettings& settings = GetCriticalSettings();
    g_globals.criticalCounter = std::max(g_globals.criticalCounter - 1, 2);
    if (by == nullptr)
        return false;
    const float f = GetWaveService().GetCriticalFactor();
    if (!(f > 0.0f))
        return false;
    const float o = static_cast<float>(std::min(g_globals.criticalCounter, settings.chance)) / f;
    const auto n = o > 1.0f ? static_cast<std::uint32_t>(o) : 1u;
    const bool critical = GlobalRandom.NextInt(n) == 0;
    // A positive increment lifts the counter above chance, where the minimum above caps it, so the
    // odds start to improve only after that many further counted hits.
    if (critical)
        g_globals.criticalCounter = settings.chanceIncrement + settings.chance;
    return critical;
}

ParticleEmitter* EmitAt(std::uint32_t hash, const Vector3& at)
{
    ParticleEmitter* emitter = ParticleManager::GetInstance().CreateEmitter(hash);
    if (emitter != nullptr)
        emitter->position = at;
    return emitter;
}

// How far a half turns away from the cut: 120 degrees of draws, the lower
// half of them pinned at 60.
std::uint32_t Deviation()
{
    // About half the calls give exactly 60 degrees (10920 / 182). The others draw again over the
    // full 0 to 120, so the result can still be below 60, and the number of draws differs from
    // call to call.
    const std::uint32_t r = GlobalRandom.NextInt(21840);
    return r <= 10920 ? 10920u : GlobalRandom.NextInt(21840);
}

Vector3 Mix(const Vector3& velocity, float keep, Angle16 direction, float push)
{
    // Angle 0 points along +y, hence sine for x and cosine for y, matching the cut angle that
    // OnHit takes with x as the first argument. z is dropped, so the halves move in the plane.
    return {velocity.x * keep + SinAngle16(direction) * push, velocity.y * keep + CosAngle16(direction) * push, 0.0f};
}

}  // namespace

void Fruit::PlayHitSounds(const FruitInfo& info)
{
    ProgressService& progress = GetProgressService();
    if (m_critical) {
        PlayGameCue("Critical", 0.25f);
        progress.PlayImpactSound(1.0f, 0.5f);
    } else if (!info.scoreless && !progress.PlayImpactSound(1.0f, 0.5f)) {
        for (const FruitImpactSound& sound : info.impactSounds)
            PlayGameCue(sound.cueName.c_str(), 0.5f);
    }
}

void Fruit::StartHitEffects(const FruitInfo& info, bool scoring)
{
    if (scoring)
        SpawnSliceEffect(m_position.x, m_position.y, m_position.z, 90.0f - static_cast<float>(m_cutAngle) / 182.0f,
                         m_cutStrength * 0.4f, m_critical ? 1 : 0, nullptr);
    if (!scoring)
        return;
    ParticleManager& particles = ParticleManager::GetInstance();
    static const std::uint32_t critHit = HashNameLower("crit_hit");
    static const std::uint32_t critStars = HashNameLower("crit_hit_stars");
    const std::uint32_t burst = m_critical ? critHit : info.nameHash;
    if (particles.HasEmitterTemplate(burst)) {
        if (ParticleEmitter* emitter = EmitAt(burst, m_position)) {
            emitter->rotationCos = CosAngle16(m_cutAngle);
            emitter->rotationSin = SinAngle16(m_cutAngle);
        }
    }
    const std::uint32_t trail = m_critical ? critStars : info.slicedEmitterHash;
    if (particles.HasEmitterTemplate(trail)) {
        m_trailEmitters[0] = EmitAt(trail, m_position);
        m_trailEmitters[1] = EmitAt(trail, m_half2Position);
        for (ParticleEmitter*& emitter : m_trailEmitters)
            if (emitter != nullptr)
                emitter->owner = &emitter;
    }
}

void Fruit::ScoreHit(const FruitInfo& info, Brimsel::Entity* by)
{
    if (info.powers)
        GetPowerService().Activate(info.powers->Pick(), m_position);
    const CriticalSettings& settings = GetCriticalSettings();
    int points = info.score + (m_critical ? settings.score : 0);
    FruitStreak& streak = GetFruitStreak();
    const bool casino = g_globals.gameMode == GameMode::CASINO;
    if (streak.fruit != m_fruitType) {
        streak.fruit = m_fruitType;
        // In CASINO the fruit that breaks a streak collects its bonus of 2^length - 2: a streak of
        // 3 adds 6, one of 5 adds 30. The cap at 30 keeps the shift within a 32-bit int.
        if (casino && streak.length > 1)
            points += (1 << std::min(streak.length, 30)) - 2;
        streak.length = 1;
    } else {
        if (casino && streak.length >= 1) {
            char cue[32];
            std::snprintf(cue, sizeof cue, "combo-%i", streak.length);
            PlayGameCue(cue);
        }
        ++streak.length;
    }
    if (g_globals.gameMode == GameMode::ARCADE) {
        GetWaveService().RaiseSpeedLevel(0.05f);
        static const std::uint32_t firstFruit = HashNameLower("first_fruit");
        static const std::uint32_t lastFruit = HashNameLower("last_fruit");
        if (g_globals.saveData != nullptr) {
            // Types are stored as type + 1, so that type 0 differs from an unset 0. last_fruit is
            // raised by the difference to the new value: stored 5 and type 2 add 3 - 5 = -2,
            // leaving 3.
            if (g_globals.saveData->GetStat(firstFruit) <= 0)
                RaisePrimaryStat("first_fruit", firstFruit, m_fruitType + 1);
            RaisePrimaryStat("last_fruit", lastFruit, m_fruitType + 1 - g_globals.saveData->GetStat(lastFruit));
        }
    }
    AddScore(points, 0, true, false);
    GetFruitHitListeners().Invoke(this, points, by);
    ProgressService& progress = GetProgressService();
    if (!g_globals.hasDropped)
        progress.CheckScoreUnsullied(g_globals.score);
    progress.CheckConsecutive(info.nameHash);
    RaisePrimaryStat(info.name.c_str(), info.nameHash, 1);
    RaiseSecondaryStat(info.totalStatName.c_str(), info.totalStatHash, 1);

    int coins = 0;
    // The upper bound itself is not drawn: a minimum of 2 and a maximum of 5 give 2, 3 or 4 coins.
    if (info.coinsMax > 0)
        coins = info.coinsMin >= info.coinsMax ? info.coinsMin
                                               : info.coinsMin +
                static_cast<int>(GlobalRandom.NextInt(static_cast<std::uint32_t>(info.coinsMax - info.coinsMin)));
    if (m_critical) {
        coins *= settings.score / 2;
        static const std::uint32_t crit = HashNameLower("crit");
        static const std::uint32_t critsTotal = HashNameLower("crits_total");
        RaisePrimaryStat("crit", crit, 1);
        RaiseSecondaryStat("crits_total", critsTotal, 1);
        const std::string fruitCrit = info.name + "crit";
        RaisePrimaryStat(fruitCrit.c_str(), HashNameLower(fruitCrit.c_str()), 1);
    }
    if (coins > 0) {
        // The fan widens by 45 degrees per coin: 3 coins spread over 180 degrees, 7 or more over
        // 360, which is 65520 units and still fits 16 bits.
        const int spread = std::min((coins + 1) * 45, 360) * 182;
        SpawnCoins(nullptr, nullptr, coins, 1, m_position, m_cutAngle, static_cast<Angle16>(spread), 0.02f, 0.15f,
                   nullptr, Coin::CollectedHandler(&CollectFruitCoin), true);
    }
}

// Takes the cut and stores the timer, angle and strength that Split later uses to part the halves.
// Returns true when the hit changes nothing, because the fruit is already cut or has no
// definition, and false when the cut was taken, whether or not it scores.
bool Fruit::OnHit(Brimsel::Entity* by, int, int, Vector3* cutVelocity)
{
    // A split timer above -1 means a cut is already under way, so a second hit during the delay
    // can neither score again nor roll another critical.
    if (m_sliced || m_splitTimer > -1.0f)
        return true;
    const FruitInfo* found = Info();
    if (found == nullptr)
        return true;
    const FruitInfo& info = *found;
    const bool scoring = !info.scoreless;
    m_critical = RollCritical(info, by);

    const bool quiet = g_globals.roundStartPending && IsOffScreen();
    if (!quiet)
        PlayHitSounds(info);

    const Vector3 cut = cutVelocity != nullptr ? *cutVelocity : Vector3{};
    const float s = cut.Length() * 0.1f;
    // A cut length of 30 gives 3 and is raised to 4, 60 gives 6, and 100 is held at 8. Without a
    // cut velocity the length is 0 and the minimum applies.
    float strength = std::clamp(s, 4.0f, 8.0f);
    m_splitTimer = 0.03f;
    RoundFlowService& round = GetRoundFlowService();
    if (m_critical) {
        strength = std::clamp(s, 6.0f, 8.0f);
        m_splitTimer = 0.075f;
        round.StartScreenFlash(m_position, GetCriticalColour());
    } else if ((info.score == 50 || info.scoreless) && !g_globals.menuMode) {
        strength = std::clamp(s, 6.0f, 8.0f);
        m_splitTimer = 0.015f;
        round.StartScreenFlash(m_position, Colour(0x80FFFFFFu));
        if (info.score == 50) {
            PopupService& popups = GetPopupService();
            if (MissControl* popup = popups.AcquirePopup())
                popups.ShowUltraRarePopup(popup, m_position.x, m_position.y, m_position.z);
        }
    }
    m_cutAngle = Atan2ToAngle16(cut.x, cut.y);
    m_cutStrength = strength;
    StopTrails();
    if (quiet)
        return false;
    StartHitEffects(info, scoring);
    if (g_globals.roundStartPending)
        return false;
    GetProgressService().CheckSpecificOrder(info.nameHash);
    if (by == nullptr || m_leftOver)
        return false;
    if (g_globals.menuMode) {
        const bool slidingAway = (g_globals.gameMode == GameMode::ARCADE || g_globals.gameMode == GameMode::ZEN) &&
            g_globals.menuSlide > -0.1f && g_globals.menuSlide < 0.95f;
        if (!slidingAway)
            return false;
    }
    ScoreHit(info, by);
    return false;
}

float Fruit::SpraySplats(const FruitInfo& info)
{
    const CriticalSettings& settings = GetCriticalSettings();
    int count = (GlobalRandom.NextInt(0) & 0x80000000u) != 0 ? 3 : 2;
    float strength = m_cutStrength;
    if (m_critical) {
        SpawnSliceEffect(m_position.x, m_position.y, m_position.z, 60.0f - static_cast<float>(m_cutAngle) / 182.0f,
                         m_cutStrength * 0.28f, 1, nullptr);
        // Next to the 90 degrees used in StartHitEffects, 60 and -60 lay two weaker slashes 30
        // degrees to either side of the main one.
        SpawnSliceEffect(m_position.x, m_position.y, m_position.z, -static_cast<float>(m_cutAngle) / 182.0f - 60.0f,
                         m_cutStrength * 0.28f, 1, nullptr);
        strength = m_cutStrength * 1.5f;
        count = settings.splats;
        PopupService& popups = GetPopupService();
        if (MissControl* popup = popups.AcquirePopup())
            popups.ShowCriticalPopup(popup, m_position.x, m_position.y, m_position.z);
    }
    // This stacks with the critical boost: strength 8 becomes 12 and then 18 for a critical fruit
    // worth 50. The raised strength is returned and drives the halves as well.
    if (info.score == 50 || info.scoreless) {
        strength *= 1.5f;
        count = settings.splats;
    }
    const int colourIndex = m_fruitType + (m_critical ? GetFruitCount() : 0);
    for (int i = 0; i < count; ++i) {
        const auto angle = static_cast<Angle16>(GlobalRandom.NextInt(0xfff0));
        const float u = GlobalRandom.NextFloat(0.5f);
        const float speed = strength * (1.0f + u) * (0.2f * static_cast<float>(i) + 5.0f);
        SplatEntity* splat = GetFreeSplat();
        if (splat == nullptr)
            break;
        splat->Launch(false, colourIndex, m_position, {SinAngle16(angle) * speed, CosAngle16(angle) * speed, 0.0f});
        // In float: later drops fly further before they land.
        splat->m_velocity.z *= std::clamp(1.0f - static_cast<float>(i - 2) / static_cast<float>(count), 0.3f, 1.0f);
        if (i > 2) {
            splat->m_velocity.x *= settings.spread;
            splat->m_velocity.y *= settings.spread;
            Vector3::Scale(splat->m_size, splat->m_size, settings.scale);
        }
    }
    if (count > 0) {
        char cue[32];
        std::snprintf(cue, sizeof cue, "Clean-Slice-%d", 1 + static_cast<int>(GlobalRandom.NextInt(3)));
        PlayGameCue(cue);
    }
    return strength;
}

void Fruit::ThrowHalvesApart(const FruitInfo& info, bool flip, float strength)
{
    const float h = info.hitInfluence;
    // At influence 1 both angles are 0 and the halves follow the cut; at 0.5 a draw of 60 degrees
    // becomes 4 x 60 x 0.5 = 120. Going through a 64-bit integer lets large values wrap to 16
    // bits, which a direct conversion from float does not guarantee.
    const auto a1 =
        static_cast<Angle16>(static_cast<std::int64_t>(4.0f * static_cast<float>(Deviation()) * (1.0f - h)));
    const auto a2 =
        static_cast<Angle16>(static_cast<std::int64_t>(4.0f * static_cast<float>(Deviation()) * (1.0f - h)));
    Angle16 direction1;
    Angle16 direction2;
    if (!flip) {
        direction1 = static_cast<Angle16>(m_cutAngle - a1);
        direction2 = static_cast<Angle16>(m_cutAngle + a2);
    } else {
        // m_cutAngle stays turned for the steps after this, SpinHalves included. The further half
        // turn below all but cancels it for the directions, so the halves swap sides: the first
        // goes to the plus side of the original cut, the second to the minus side.
        m_cutAngle = static_cast<Angle16>(m_cutAngle + kHalfTurn);
        direction1 = static_cast<Angle16>(m_cutAngle + a1 + kHalfTurn);
        direction2 = static_cast<Angle16>(m_cutAngle - a2 + kHalfTurn);
    }
    // The second half comes first, because the next line overwrites the velocity both start from.
    m_half2Velocity = Mix(m_velocity, 1.0f - h, direction2, strength * h);
    m_velocity = Mix(m_velocity, 1.0f - h, direction1, strength * h);
    const bool special = m_critical || info.score == 50 || info.scoreless;
    if (!special && !m_isMenuFruit) {
        m_depthOffset = (m_depthOffset + 500.0f) * 0.5f - 2600.0f;
    } else if (special) {
        // Replaces the mixed velocities altogether, sending the halves square to the cut in
        // opposite directions. Truncation comes before the 1.75, so components move in steps: 6.8
        // becomes 6 and then 10.5.
        auto across = [strength](Angle16 a) {
            return Vector3{std::trunc(SinAngle16(a) * strength) * 1.75f, std::trunc(CosAngle16(a) * strength) * 1.75f,
                           0.0f};
        };
        m_half2Velocity = across(static_cast<Angle16>(m_cutAngle + kQuarterTurn));
        m_velocity = across(static_cast<Angle16>(m_cutAngle - kQuarterTurn));
    }
}

void Fruit::SpinHalves(bool flip)
{
    for (std::size_t k = 0; k < 2; ++k) {
        const Vector3& spin = m_halfSpin[k];
        const float m = (std::fabs(spin.x) + std::fabs(spin.y) + std::fabs(spin.z)) * (m_critical ? 2.0f : 0.75f);
        // p and q are each 75 to 125 percent of m. The branches below give q opposite signs on the
        // two halves, so they roll against each other about z, and flip swaps which half turns
        // which way.
        float p = std::trunc(m * (0.75f + GlobalRandom.NextFloat(0.5f)));
        float q = std::trunc(m * (0.75f + GlobalRandom.NextFloat(0.5f)));
        const std::uint32_t r = GlobalRandom.NextInt(5);
        if (flip) {
            if (r > 1)
                p = -p;
            if (k == 1)
                p = -p;
            else
                q = -q;
        } else {
            if (r <= 1)
                p = -p;
            if (k == 0)
                p = -p;
            else
                q = -q;
        }
        if (GlobalRandom.NextInt(3) != 0)
            m_halfSpin[k] = {(GlobalRandom.NextFloat(0.3f) - 0.1f) * m, p, -q};
        else
            m_halfSpin[k] = {std::fabs(p * 1.5f), 0.0f, -q};
        const Quaternion aboutZ{0.0f, 0.0f, 0.70602f, 0.70819f};
        const Quaternion aboutY{0.0f, 0.70602f, 0.0f, 0.70819f};
        // Overwrites the pose that Split read to choose flip, and uses the cut angle as
        // ThrowHalvesApart left it, so this must run after both.
        m_halfOrientation[k] = Quaternion::Multiply(Quaternion::Multiply(aboutZ, aboutY),
                                                    Quaternion::FromAxisAngle16(m_cutAngle, Vector3{0.0f, 0.0f, 1.0f}));
    }
}

void Fruit::Split()
{
    const FruitInfo* found = Info();
    m_splitTimer = 0.0f;
    m_splitTime = 0.0f;
    // Has to be taken before ThrowHalvesApart changes the velocity.
    m_savedVelocity = m_velocity;
    // The results are dropped, but the draws advance the shared generator; without them the draws
    // that follow would come out differently.
    GlobalRandom.NextInt(0xFFFFFFFFu);
    GlobalRandom.NextInt(0xFFFFFFFFu);
    if (found == nullptr)
        return;
    const FruitInfo& info = *found;
    // Comes before the helpers below, which read m_critical for the popup, strength, directions
    // and spin.
    if (g_globals.menuMode)
        m_critical = false;
    bool flip = false;
    const Matrix44 rotation = m_halfOrientation[0].ToMatrix44();
    const Vector3 v{rotation.m[2][0], rotation.m[2][1], rotation.m[2][2]};
    if (std::fabs(v.x) + std::fabs(v.y) > 0.0f) {
        // Puts the direction of v on the cut's scale, degrees from +y: v along +x gives about 90.
        // With a cut angle of 0, b is about 180, the difference about -90, and flip is true.
        const auto bigA = static_cast<Angle16>(Atan2ToAngle16(v.y, v.x) - kQuarterTurn);
        const float a = 360.0f - static_cast<float>(bigA) / 182.0f;
        const auto bigB = static_cast<Angle16>(m_cutAngle - kHalfTurn);
        const float b = static_cast<float>(bigB) / 182.0f;
        flip = AngleDifference(a, b) < 0.0f;
    }
    const float strength = SpraySplats(info);
    ThrowHalvesApart(info, flip, strength);
    m_sliced = true;
    SpinHalves(flip);
}
