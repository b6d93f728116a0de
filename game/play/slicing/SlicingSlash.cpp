/*
 * Runs the cutting slash once per update. The trail moves first, its cutting segment is then
 * tested against fruit and bombs, and the glow, combo window, swipe sound and splats follow. A
 * fruit hit leaves its kind and position for the splats and, unless it is a menu fruit, feeds the
 * combo, whose count, group, kinds and timer pass from CountIntoCombo through UpdateComboWindow to
 * ScoreCombo and ClearCombo. The shared slicing block ends both test loops once a menu fruit or a
 * bomb has taken a hit.
 */
#include "game/play/slicing/SlicingSlash.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/blade/FadingTrails.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/coins/Coin.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/services/GameCues.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/ComboPraise.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/slicing/SlashPower.h"
#include "game/play/splats/SplatEntity.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The combo timer counts up from the last cut. Setting it to kComboClosing makes the next
// UpdateComboWindow close the combo; kComboClosed marks a window that is already over.
constexpr float kComboClosing = 0.095f;
constexpr float kComboClosed = 0.1f;
constexpr float kMaxPushedSpeed = 8.0f;

void BlockSlicing()
{
    SlicingBlock& block = GetSlicingBlock();
    block.active = true;
    block.frames = 0;
}

// The push or pull of a blade power on something the blade missed.
void Nudge(Brimsel::Entity& target, const Vector3& from, bool pull, float dt)
{
    Vector3 d{target.m_position.x - from.x, target.m_position.y - from.y, target.m_position.z - from.z};
    const float distance = d.Normalize();
    // The strength grows with distance up to a cap: at dt 0.02 a target 40 away gains a speed of
    // 0.4, and one 100 or more away gains 1.0.
    const float k = std::min(distance * 0.5f, 50.0f) * dt * (pull ? -1.0f : 1.0f);
    Vector3& v = target.m_velocity;
    v = {v.x + d.x * k, v.y + d.y * k, v.z + d.z * k};
    // The cap covers the whole velocity, so a target that was already faster than 8 is slowed to 8
    // by a nudge.
    if (v.Length() > kMaxPushedSpeed) {
        v.Normalize();
        Vector3::Scale(v, v, kMaxPushedSpeed);
    }
}

bool AnyCoinFruit(const std::array<int, SlashEntity::kComboKindCapacity>& kinds, int count)
{
    // count may exceed the slots of the array, hence the bound.
    for (int i = 0; i < std::min(count, SlashEntity::kComboKindCapacity); ++i) {
        const FruitInfo* info = GetFruitInfo(kinds[static_cast<std::size_t>(i)]);
        if (info != nullptr && info->coinsMin >= 1)
            return true;
    }
    return false;
}

}  // namespace

int& BestComboAward()
{
    static int award = kComboNone;
    return award;
}

bool IsCriticalWave()
{
    return GetWaveService().GetCriticalFactor() > static_cast<float>(GetCriticalSettings().chance / 2);
}

bool SlicingSlash::TestHit(const Brimsel::Entity* target) const
{
    const float length = m_hitLength;
    // Written as a negated comparison so that a NaN length is refused too. The null tests must
    // come before the shapes are dereferenced below.
    if (!m_shape || !(length > 0.0f) || target == nullptr || !target->m_shape || g_globals.paused ||
        g_globals.roundStartPending)
        return false;
    Col& line = *m_shape;
    Col& shape = *target->m_shape;
    if (shape.GetType() != kColSphere) {
        Vector3 contact;
        return line.Intersects(&shape, &contact);
    }
    // From here on the slash's own shape is treated as a ColLine without a check, so it must be
    // one.
    const auto& sphere = static_cast<const ColSphere&>(shape);
    Vector3 t;
    if (!TestSphereLine(sphere, static_cast<const ColLine&>(line), t))
        return false;
    const Vector3& m = line.m_origin;
    const Vector3& q = sphere.m_origin;
    const float r2 = sphere.m_radius * sphere.m_radius;
    auto distance2 = [&m](const Vector3& p) {
        const Vector3 d{m.x - p.x, m.y - p.y, m.z - p.z};
        return d.LengthSquared();
    };
    // A line that starts inside the sphere hits at once, whatever its length.
    if (distance2(q) < r2)
        return true;
    const Vector3 p{q.x + t.x, q.y + t.y, q.z + t.z};
    Vector3 n;
    const float t2 = t.LengthSquared();
    if (r2 > t2) {
        n = {t.y, -t.x, 0.0f};
        n.Normalize();
        Vector3::Scale(n, n, sphere.m_radius - std::sqrt(r2 - t2));
    }
    return distance2({p.x + n.x, p.y + n.y, p.z + n.z}) < length ||
        distance2({p.x - n.x, p.y - n.y, p.z - n.z}) < length;
}

void SlicingSlash::PlaySwipeSound()
{
    // The progress service goes first; one of the cues Sword-swipe-1 to Sword-swipe-6 plays when
    // it returns false.
    if (GetProgressService().PlaySwipeSound(1.0f, 1.0f))
        return;
    char cue[32];
    std::snprintf(cue, sizeof cue, "Sword-swipe-%d", 1 + static_cast<int>(GlobalRandom.NextInt(6)));
    PlayGameCue(cue);
}

void SlicingSlash::OnComboPopupClosed(MissControl* popup)
{
    // ClearCombo lets go of a popup that may still be on screen, so a late call can concern an
    // older popup than the one held now.
    if (m_comboPopup == popup)
        m_comboPopup = nullptr;
}

void SlicingSlash::ShowComboCount(const Vector3& at)
{
    PopupService& popups = GetPopupService();
    // The first call takes a popup and places it at the fruit. If none is to be had, the next
    // counted cut tries again.
    if (m_comboPopup == nullptr) {
        m_comboPopup = popups.AcquirePopup();
        if (m_comboPopup == nullptr)
            return;
        popups.ShowComboPopup(m_comboPopup, at.x, at.y, at.z, m_comboCount);
        popups.SetOnRemoved(
            m_comboPopup,
            Brimsel::Delegate1<void, MissControl*>::Callee<SlicingSlash>(this, &SlicingSlash::OnComboPopupClosed)
                .ToDelegate());
        return;
    }
    // Later cuts change the number but keep the popup where it is, rather than moving it to the
    // newest fruit.
    const Vector3 own = popups.GetPosition(m_comboPopup);
    popups.ShowComboPopup(m_comboPopup, own.x, own.y, own.z, m_comboCount);
}

void SlicingSlash::CountIntoCombo(const Brimsel::Entity& fruit, int kind, int group)
{
    // A cut joins when no combo is open or when its group matches. A fruit of another group is not
    // counted; it makes the open combo close in this update.
    if (m_comboCount == 0 || (m_comboCount > 0 && group == m_comboGroup)) {
        m_comboTimer = 0.0f;
        // Room for 11 kinds; a longer combo still counts.
        if (m_comboCount >= 0 && m_comboCount < kComboKindCapacity)
            m_comboKinds[static_cast<std::size_t>(m_comboCount)] = kind;
        m_comboGroup = group;
        ++m_comboCount;
        // The tenth cut closes the combo early. If the same update cuts one more fruit of the
        // group, the timer goes back to 0 above and the combo runs on, which is how counts past 10
        // arise.
        if (m_comboCount == 10)
            m_comboTimer = kComboClosing;
        if (m_comboCount > 2 && g_globals.gameMode != GameMode::CASINO && (GetSlashPower() & kNoComboPopup) == 0)
            ShowComboCount(fruit.m_position);
    } else if (m_comboTimer < kComboClosed) {
        m_comboTimer = kComboClosing;
    }
}

void SlicingSlash::TestFruit(float dt)
{
    const std::uint32_t power = GetSlashPower();
    const auto& list = EntityManager::GetInstance().GetList(kEntityFruit);
    // The block is tested on each pass because a menu fruit hit inside the loop sets it.
    for (std::size_t i = 0; i < list.size() && !GetSlicingBlock().active; ++i) {
        auto* fruit = static_cast<Fruit*>(list[i]);
        if (fruit->HasFlags(kEntityReserve) || fruit->m_sliced || fruit->m_splitTimer > -1.0f ||
            fruit->m_throwDelay > 0.0f)
            continue;
        if (!TestHit(fruit)) {
            // With both bits set the fruit is pulled.
            if ((power & (kPullFruit | kPushFruit)) != 0)
                Nudge(*fruit, m_position, (power & kPullFruit) != 0, dt);
            continue;
        }
        // OnHit gets a pointer to this copy, so m_stroke stays intact for the fruit tested after
        // it.
        Vector3 cut = m_stroke;
        if (GetBladeShape().slashFlash)
            m_flashPending = 1;
        // Two more splats for each cut. The zeroed delay lets ThrowSplats launch the first one in
        // this same update.
        m_splatBudget += 2;
        m_splatDelay = 0.0f;
        m_splatSpacing = 0.0f;
        m_splatDirection = m_stroke;
        m_lastHitKind = fruit->m_fruitType;
        m_lastHitPosition = fruit->m_position;
        const bool menuFruit = fruit->m_menuButton != nullptr;
        // Menu fruit never counts into a combo; cutting one closes the combo that is open.
        if (!menuFruit)
            CountIntoCombo(*fruit, fruit->m_fruitType, fruit->m_group);
        else if (m_comboTimer < kComboClosed)
            m_comboTimer = kComboClosing;
        fruit->OnHit(this, 0, 0, &cut);
        // Read after OnHit, which may have changed it. A critical hit shifts the kind past the
        // normal ones: with 20 fruit kinds, kind 3 becomes 23 for the splats.
        if (fruit->m_critical)
            m_lastHitKind = fruit->m_fruitType + GetFruitCount();
        if (menuFruit) {
            BlockSlicing();
        } else if (const std::uint32_t contact = GetBladeStyle().contactParticles; contact != 0) {
            if (ParticleEmitter* burst = ParticleManager::GetInstance().CreateEmitter(contact))
                burst->position = m_position;
        }
    }
}

void SlicingSlash::TestBombs(float dt)
{
    const std::uint32_t power = GetSlashPower();
    const auto& list = EntityManager::GetInstance().GetList(kEntityBomb);
    for (std::size_t i = 0; i < list.size() && !GetSlicingBlock().active; ++i) {
        auto* bomb = static_cast<Bomb*>(list[i]);
        Vector3 cut = m_stroke;
        if (bomb->HasFlags(kEntityReserve) || bomb->m_throwDelay > 0.0f)
            continue;
        if (!TestHit(bomb)) {
            // The reverse of the fruit rule: with both bits set the bomb is pushed.
            if ((power & (kPushBomb | kPullBomb)) != 0)
                Nudge(*bomb, m_position, (power & kPushBomb) == 0, dt);
            continue;
        }
        // A knocked bomb gets no OnHit and sets no block, so the loop goes on to the next bomb.
        if ((power & kBombHit) != 0) {
            Vector3& v = bomb->m_velocity;
            v = {v.x + m_stroke.x * dt * 10.0f, v.y + m_stroke.y * dt * 10.0f, v.z + m_stroke.z * dt * 10.0f};
            continue;
        }
        bomb->OnHit(this, 0, 0, &cut);
        // Blocks further cutting even when the bomb was harmless or did not explode; the mark
        // below needs a real explosion.
        BlockSlicing();
        if (bomb->m_exploded && !bomb->m_harmless)
            m_bombMark = 1;
    }
}

void SlicingSlash::ClearCombo()
{
    m_comboCount = 0;
    m_comboGroup = 0;
    m_comboKinds.fill(-1);
    // The popup is forgotten, not closed. The timer is left alone too, so a window that has closed
    // stays closed until a new cut.
    m_comboPopup = nullptr;
}

void SlicingSlash::ScoreCombo()
{
    const int count = m_comboCount;
    // Lowers the counter by the length of the combo but not below 2: a counter of 5 and a combo of
    // 4 give 2.
    g_globals.criticalCounter = std::max(g_globals.criticalCounter - count, 2);
    if (count > 2 && m_comboKinds[1] >= 0) {
        if (g_globals.gameMode == GameMode::ARCADE) {
            // Dividing by 3.0 keeps the fraction: a combo of 4 adds about 1.33.
            GetWaveService().AddBlitz(static_cast<float>(count / 3.0));
            AddScore(count, m_comboGroup, true, true);
            GetProgressService().AddComboBonus(count);
        } else {
            AddScore(count, m_comboGroup, true, false);
        }
        if (SaveData* save = g_globals.saveData) {
            // Clamped because the mode is used as an index into GameModeNames.
            const int mode = std::clamp(g_globals.gameMode, 0, 4);
            const std::string name = std::string(GameModeNames[static_cast<std::size_t>(mode)]) + "_combos";
            save->AddStat(name.c_str(), HashNameLower(name.c_str()), 1, true, true);
        }
        // Coins start at the popup if there is one, else at the last fruit hit. Without a coin
        // fruit in the combo the amount is 0.
        const Vector3 at = m_comboPopup != nullptr ? GetPopupService().GetPosition(m_comboPopup) : m_lastHitPosition;
        SpawnCoins(nullptr, nullptr, AnyCoinFruit(m_comboKinds, count) ? count : 0, 1, at, 0, 0xff3a, 0.02f, 0.15f,
                   nullptr, Coin::CollectedHandler(&CollectFruitCoin), true);
    }
    // Also reached by combos of 2, which score nothing but can still enter the best combo record.
    GetProgressService().CheckCombo(count, m_comboKinds.data());
    const int strawberry = FindFruitIndex("strawberry");
    // The search stops at the slots in use, since count can be larger than the array.
    const int held = std::min(count, kComboKindCapacity);
    if (count >= 3 && strawberry >= 0 &&
        std::find(m_comboKinds.begin(), m_comboKinds.begin() + held, strawberry) != m_comboKinds.begin() + held) {
        static const std::uint32_t hash = HashNameLower("strawberry_combo_total");
        RaisePrimaryStat("strawberry_combo_total", hash, 1);
    }
    SaveData* save = g_globals.saveData;
    if (save == nullptr)
        return;
    BoundedIntList<kComboKindCapacity>& best = save->bestCombo;
    int& cached = BestComboAward();
    // The record holds 11 kinds; a longer combo is kept as its first 11.
    const int kept = std::min(count, kComboKindCapacity);
    auto store = [&](int award) {
        best.values = m_comboKinds;
        best.count = kept;
        cached = award;
    };
    // A longer combo replaces the record whatever its award; one of equal length must earn a
    // higher award.
    if (kept > best.count) {
        store(ClassifyCombo(m_comboKinds.data(), count, nullptr));
    } else if (kept == best.count) {
        // The record's own award is worked out from its stored kinds at the first tie and cached
        // from then on.
        if (cached == kComboNone)
            cached = ClassifyCombo(best.values.data(), best.count, nullptr);
        const int award = ClassifyCombo(m_comboKinds.data(), count, nullptr);
        if (award > cached)
            store(award);
    }
}

void SlicingSlash::UpdateComboWindow(float comboDt)
{
    // A cut sets the timer to 0. With steps of 0.016 the sixth update, counting that of the cut,
    // reaches 0.096 and closes the window. From then on the timer rests at kComboClosed and this
    // branch just keeps the combo empty.
    if (m_comboTimer >= kComboClosed) {
        ClearCombo();
        return;
    }
    m_comboTimer += comboDt;
    if (m_comboTimer < kComboClosing)
        return;
    m_comboTimer = kComboClosed;
    // The listeners run before scoring and clearing, so the combo is still whole when they are
    // called. They also run for a single cut, which ScoreCombo never sees.
    GetSlashListeners().Invoke(this);
    if (m_comboCount > 1 && m_comboKinds[0] >= 0)
        ScoreCombo();
    ClearCombo();
}

void SlicingSlash::UpdateColour(float dt)
{
    // The glow takes half a second to rise or fade fully. Without a trail emitter it fades even in
    // a critical wave.
    if (m_trailEmitter != nullptr && IsCriticalWave())
        m_glow = std::min(m_glow + 2.0f * dt, 1.0f);
    else
        m_glow = std::max(m_glow - 2.0f * dt, 0.0f);
    const BladeStyle& style = GetBladeStyle();
    if (style.mode == BladeColourMode::NONE || style.mode == BladeColourMode::LERP)
        AdvanceBladeColour(0.0f, &m_baseColour);
    if (m_glow > 0.0f) {
        m_colour = LerpColour(m_baseColour, GetCriticalColour(), 1.0f - m_glow);
        // Forces the alpha byte to opaque while the blade glows.
        m_colour.argb |= 0xFF000000u;
    } else {
        m_colour = m_baseColour;
    }
}

void SlicingSlash::UpdateSwipeSound()
{
    const float speed = m_stroke.Length();
    const bool fast = speed > 17.5f;
    // One sound per swipe. After a sound the timer sits at exactly 0.05, which this test excludes,
    // so it holds until the speed drops below 10. Then it runs down at any speed, and a new sound
    // needs more than 17.5 again.
    if ((m_swipeSoundTimer > 0.0f && m_swipeSoundTimer < 0.05f) || speed < 10.0f) {
        m_swipeSoundTimer -= g_globals.frameTime;
    } else if (m_swipeSoundTimer <= 0.0f && fast) {
        PlaySwipeSound();
        m_swipeSoundTimer = 0.05f;
    }
}

void SlicingSlash::ThrowSplats(float dt)
{
    if (m_splatDelay > -1.0f)
        m_splatDelay -= dt;
    // The budget rests at -1 when spent. A cut raises it to 1, so this loop throws two splats, for
    // 1 and for 0. A long frame can throw several at once, because each gap is added to the
    // remaining delay.
    while (m_splatBudget >= 0 && m_splatDelay <= 0.0f) {
        const float stroke2 = m_stroke.LengthSquared();
        // A stroke that is nearly still or wildly long keeps the last usable direction.
        if (stroke2 > 1.0f && stroke2 < 10000.0f)
            m_splatDirection = m_stroke;
        --m_splatBudget;
        // Each gap builds on the one before, so the splats thin out: with two draws of 0.6 the
        // gaps are 0.04 and 0.08. A gap under 0.03 is drawn again once.
        float gap = m_splatSpacing + 0.01f + 0.05f * GlobalRandom.NextFloat(1.0f);
        if (gap < 0.03f)
            gap = m_splatSpacing + 0.01f + 0.05f * GlobalRandom.NextFloat(1.0f);
        m_splatSpacing = gap;
        m_splatDelay += gap;
        SplatEntity* splat = GetFreeSplat();
        // Budget and delay are already spent here, so running out of splats cannot hang the loop.
        if (splat == nullptr)
            continue;
        const Vector3 at =
            g_globals.camera != nullptr ? g_globals.camera->TransformPoint(m_position, true, true) : m_position;
        const float u1 = GlobalRandom.NextFloat(1.0f);
        const float u2 = GlobalRandom.NextFloat(1.0f);
        splat->Launch(true, m_lastHitKind, at,
                      {m_splatDirection.x * (0.75f + 0.75f * u1), m_splatDirection.y * (0.75f + 0.75f * u2), 0.0f});
    }
}

void SlicingSlash::Update(float dt)
{
    float comboDt = 0.0f;
    // The dt passed in only says whether time runs: 0 stays 0, anything else becomes the frame
    // time.
    if (dt != 0.0f) {
        dt = g_globals.frameTime;
        comboDt = dt;
        if (g_globals.gameMode == GameMode::ARCADE) {
            // Combo time runs slower in ARCADE, which gives the player longer between cuts. A
            // frame of 0.015 counts as about 0.01, and as about 0.005 with a time factor of 0.5.
            comboDt *= 0.666f;
            const float factor = GetPowerService().TimeFactor();
            if (factor < 0.9f)
                comboDt *= factor;
        }
    }
    // Comes before the hit tests, so that they see this frame's trail.
    UpdateTrail(dt);
    if (IsMoving()) {
        const float f = 0.5f + 0.5f * std::min(m_stroke.Length() / 15.0f, 1.0f);
        SwipeSpeedFactor() = std::max(SwipeSpeedFactor(), f);
    }
    if (m_flashPending != 0) {
        m_flashDelay += dt;
        // The flash copies the trail a little after the cut, once more than 0.05 has passed, so
        // the strip has had time to grow.
        if (m_flashDelay > 0.05f) {
            FadingTrails::GetInstance().Start(GetStrip(0), GetStrip(1), GetVertexCount());
            m_flashPending = 0;
        }
    }
    if (m_flashPending == 0)
        m_flashDelay = 0.0f;
    if (GetVertexCount() < 4 || (GetSlashPower() & kMenuDrag) != 0) {
        m_headMarker = 0.0f;
    } else if (!(g_globals.bombCountdown > 0.0f)) {
        TestFruit(dt);
        TestBombs(dt);
    }
    // Released before UpdateColour, which takes a missing emitter as the sign to let the glow
    // fade.
    if (!IsMoving() && m_trailEmitter != nullptr) {
        ParticleManager::GetInstance().ReleaseEmitter(m_trailEmitter);
        m_trailEmitter = nullptr;
    }
    UpdateColour(dt);
    UpdateComboWindow(comboDt);
    UpdateSwipeSound();
    ThrowSplats(dt);
}
