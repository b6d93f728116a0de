/*
 * Runs the blitz levels and the ARCADE speed meter. AddBlitz raises the desired speed and counts
 * down to the next level, UpdateArcadeMeter moves the shown meter towards that speed and drains
 * the time left, and ResetBlitz clears everything once the time is gone. They are tied together by
 * m_speedLossTime, which a positive AddBlitz refills to 1. The level is held both in m_blitzLevel
 * and in a save statistic, so starting or ending a blitz has to deal with both.
 */
#include "engine/core/NameHash.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr float kBlitzLevelCombo = 2.5f;
constexpr float kBlitzThreshold = 2.9f;
constexpr int kTopBlitzLevel = 6;

const char* const kBlitzBonus = "blitz_bonus";
const char* const kBestBlitz = "best_blitz";

std::uint32_t BlitzBonusHash()
{
    static const std::uint32_t hash = HashNameLower(kBlitzBonus);
    return hash;
}

// Raises the statistic in the primary map, without an achievement check.
std::int32_t RaisePrimaryStat(const char* name, std::uint32_t hash, std::int32_t delta)
{
    // Without a save the delta is returned as if it were the new total, so a level raised by 1
    // comes back as 1.
    if (g_globals.saveData == nullptr)
        return delta;
    return g_globals.saveData->AddStat(name, hash, delta, false, false);
}

std::int32_t ReadStat(std::uint32_t hash)
{
    return g_globals.saveData != nullptr ? g_globals.saveData->GetStat(hash) : 0;
}

void EraseStat(std::uint32_t hash)
{
    if (g_globals.saveData != nullptr)
        g_globals.saveData->EraseStat(hash);
}

const char* BlitzCue(std::int32_t level)
{
    static constexpr std::array<const char*, kTopBlitzLevel> cues = {
        "combo-blitz-1", "combo-blitz-2", "combo-blitz-3", "combo-blitz-4", "combo-blitz-5", "combo-blitz-6",
    };
    // Keeps the index within 0 to 5; levels above 6 repeat the last cue.
    const std::int32_t k = std::clamp(level, 1, kTopBlitzLevel);
    return cues[static_cast<std::size_t>(k - 1)];
}

std::uint32_t BlitzEffectHash(std::int32_t level)
{
    char name[24];
    std::snprintf(name, sizeof name, "blitz_%i", static_cast<int>(level));
    return HashNameLower(name);
}

}  // namespace

void WaveManager::UpdateArcadeMeter(float dt)
{
    if (g_globals.menuSlide != 0.0f || g_globals.gameMode != GameMode::ARCADE)
        return;

    // Below the threshold the meter aims at zero: a desired speed of 2.5 shows nothing, 3 is shown
    // as 3.
    const float target = m_desiredSpeed < kBlitzThreshold ? 0.0f : m_desiredSpeed;
    // The largest move of this call: dt 0.02 at a time scale of 1 allows 0.1. The min and max
    // below stop at the target instead of overshooting it.
    const float most = 5.0f * dt / m_timeScale;
    if (m_meter < target)
        m_meter = std::min(m_meter + most, target);
    else if (m_meter > target)
        m_meter = std::max(m_meter - most, target);

    // Also creates a new control after the old one was closed. If none can be had, the meter and
    // the drain go on unseen.
    if (m_meterControl == nullptr)
        m_meterControl = m_world->CreateMeterControl();
    if (m_meterControl != nullptr)
        m_world->SetMeter(m_meterControl, m_meter, m_speedLossTime);

    if (m_speedLossTime > 0.0f && m_currentWave != nullptr && m_currentWave->speedLoss > 0.0f) {
        // With a speed ratio of 1 or more, a full meter lasts speedLoss: at speedLoss 4, a dt of
        // 0.02 takes 0.005. A lower ratio drains more slowly, and a speedLoss of 0 does not drain
        // at all.
        m_speedLossTime -= std::min(GetSpeedScale() / m_timeScale, 1.0f) * dt / m_currentWave->speedLoss;
        if (m_speedLossTime <= 0.0f)
            ResetBlitz();
    }
}

void WaveManager::RaiseSpeedLevel(float amount)
{
    // Can prolong a running blitz but not revive one whose time has run out.
    if (m_speedLossTime > 0.0f)
        m_speedLossTime = std::min(m_speedLossTime + amount, 1.0f);
}

float WaveManager::GetBlitzProgress() const
{
    // The counter falls from 2.5 to 0, so its used share is the progress within the level: level 2
    // with 1.25 left gives (0.5 + 2) / 6, about 0.42.
    const float within = std::clamp(1.0f - m_nextComboBonus / kBlitzLevelCombo, 0.0f, 1.0f);
    return std::min((within + static_cast<float>(m_blitzLevel)) / static_cast<float>(kTopBlitzLevel), 1.0f);
}

void WaveManager::AddBlitz(float amount)
{
    m_desiredSpeed = std::clamp(m_desiredSpeed + amount, 0.0f, kMaxDesiredSpeed);
    // A zero or negative amount neither refills the time nor moves the level counter.
    if (!(amount > 0.0f))
        return;
    m_speedLossTime = 1.0f;

    // A counter above zero means that a blitz is running. At most one level is gained per call and
    // the excess is dropped: with 0.5 left, an amount of 2 gives one level and a full counter of
    // 2.5.
    if (m_nextComboBonus > 0.0f) {
        m_nextComboBonus -= amount;
        if (m_nextComboBonus <= 0.0f) {
            m_blitzLevel = RaisePrimaryStat(kBlitzBonus, BlitzBonusHash(), 1);
            const std::int32_t k = std::min(m_blitzLevel, kTopBlitzLevel);
            m_world->StartPowerEffect(BlitzEffectHash(k));
            m_world->PlayCue(BlitzCue(std::max(k, 1)));
            // The capped level is used, so the bonus stays at 30 from level 6 on while
            // m_blitzLevel goes on counting.
            m_world->AddScore(k * 5);
            m_nextComboBonus = kBlitzLevelCombo;
        }
    } else if (m_desiredSpeed > kBlitzThreshold) {
        m_nextComboBonus = kBlitzLevelCombo;
        // The statistic is added to, not set, so a leftover count must go first for the new blitz
        // to start at level 1.
        EraseStat(BlitzBonusHash());
        m_blitzLevel = RaisePrimaryStat(kBlitzBonus, BlitzBonusHash(), 1);
        m_world->AddScore(5);
        m_world->StartPowerEffect(BlitzEffectHash(1));
        m_world->PlayCue(BlitzCue(1));
    }

    static const std::uint32_t bestHash = HashNameLower(kBestBlitz);
    const std::int32_t best = ReadStat(bestHash);
    // AddStat takes a difference, so just the excess over the stored best is passed: best 4 and
    // level 6 add 2, a lower level adds 0.
    RaisePrimaryStat(kBestBlitz, bestHash, std::max(m_blitzLevel - best, 0));
}

void WaveManager::ResetBlitz()
{
    m_desiredSpeed = 0.0f;
    m_meter = 0.0f;
    m_speedLossTime = 0.0f;
    EraseStat(BlitzBonusHash());
    m_nextComboBonus = 0.0f;
    m_blitzLevel = 0;
    if (m_meterControl != nullptr)
        m_world->SetMeter(m_meterControl, 0.0f, 0.0f);
}

void WaveManager::OnMeterControlClosed(HUDControl* control)
{
    if (control == m_meterControl)
        m_meterControl = nullptr;
}
