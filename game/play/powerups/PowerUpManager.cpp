/*
 * Turns power and effect definitions read from XML into running clones and advances them frame by
 * frame. Activate clones a definition into m_activePowers, which owns it, and m_activeSingles
 * keeps plain pointers into that list, so Remove has to take a power out of both. Update resets
 * the shared factors before the powers run, so what they write there holds until the next frame.
 * Clear handles the change between games, and LoadActivePowers sends saved powers back through
 * Activate.
 */
#include "game/play/powerups/PowerUpManager.h"

#include "engine/core/NameHash.h"
#include "engine/files/XmlFile.h"
#include "game/play/modifiers/ScoreModifier.h"
#include "game/play/powerups/PowerHudService.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/slicing/SlashPower.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveSnapshots.h"
#include "game/shared/DataProblemLog.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameMode.h"
#include "game/shared/XmlAttributeReaders.h"
#include "game/ui/controls/ControlList.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

PowerUpManager& PowerUpManager::GetInstance()
{
    static PowerUpManager instance;
    return instance;
}

PowerUpManager::~PowerUpManager()
{
    // The running powers end before the definitions they were cloned from.
    m_activeSingles.clear();
    m_activePowers.clear();
    m_runningEffects.clear();
}

void PowerUpManager::LoadDefinitions()
{
    // Emptied here as well as in ReadDefinitions, because a failed load returns before
    // ReadDefinitions is reached and must not leave the old definitions in place.
    m_definitions.clear();
    TiXmlDocument document;
    if (!LoadFile(document, kFile))
        return;
    ReadDefinitions(document);
}

void PowerUpManager::ReadDefinitions(const TiXmlDocument& document)
{
    m_definitions.clear();
    const TiXmlElement* root = document.FirstChildElement("powerInfoFile");
    if (root == nullptr)
        return;
    for (const TiXmlElement* element = root->FirstChildElement("power"); element != nullptr;
         element = element->NextSiblingElement("power")) {
        if (AttributeText(*element, "name") == nullptr) {
            LogDataProblem("power-ups", "a power without a name skipped");
            continue;
        }
        auto power = std::make_unique<PowerUp>();
        power->Load(*element);
        // The map key is the hash of the name, so a second power with the same name replaces the
        // first and destroys it.
        m_definitions[power->m_nameHash] = std::move(power);
    }
    for (const TiXmlElement* element = root->FirstChildElement("effect"); element != nullptr;
         element = element->NextSiblingElement("effect")) {
        if (AttributeText(*element, "name") == nullptr)
            continue;
        PowerEffect effect;
        effect.Load(*element);
        m_effects[effect.m_nameHash] = effect;
    }
}

const PowerUp* PowerUpManager::FindDefinition(std::uint32_t nameHash) const
{
    const auto found = m_definitions.find(nameHash);
    return found != m_definitions.end() ? found->second.get() : nullptr;
}

bool PowerUpManager::IsSingleActive(std::uint32_t nameHash) const
{
    const auto found = m_activeSingles.find(nameHash);
    return found != m_activeSingles.end() && found->second != nullptr;
}

bool PowerUpManager::OwnsPower(std::uint32_t nameHash) const
{
    // A bought power with gamesLeft at 0 still counts as owned, although Clear(false) keeps a
    // power just from 1 upwards.
    return std::any_of(m_activePowers.begin(), m_activePowers.end(), [nameHash](const std::unique_ptr<PowerUp>& power) {
        return power->m_nameHash == nameHash && power->IsBought() && power->m_purchase->gamesLeft >= 0;
    });
}

// The returned pointer stays owned by m_activePowers and is valid until Remove or a clear. A
// single power that already runs is started again in place, so a second clone of it is not made.
PowerUp* PowerUpManager::Activate(std::uint32_t nameHash, const Vector3& position, const float* time)
{
    const PowerUp* definition = FindDefinition(nameHash);
    if (definition == nullptr) {
        LogDataProblem("power-ups", "no power with the name hash %08x", static_cast<unsigned>(nameHash));
        return nullptr;
    }
    if (IsSingleActive(nameHash)) {
        PowerUp* running = m_activeSingles[nameHash];
        // The caller's time sets just the restart flag here; the length passed on is the running
        // power's own longest modifier.
        const float longest = running->GetLongestLength();
        running->Start(false, time != nullptr, position, &longest);
        return running;
    }

    m_activePowers.push_back(PowerUp::Clone(*definition));
    PowerUp* power = m_activePowers.back().get();
    // Automatic and bought powers, and those given a time, keep their own timing. Without this
    // test a restored power would be cut to the length of the others.
    if (CountPlainTimed() == 0 || power->m_automatic || power->IsBought() || time != nullptr) {
        power->Start(true, time != nullptr, position, time);
    } else {
        // A plain timed power joins those running: they all end together.
        float shortest = power->GetLongestLength();
        // The lowest of the longest lengths wins. A new power of 8 joining running ones of 10 and
        // 6 takes the minimum from 8 to 8 to 6, and all three are then started with 6.
        for (const std::unique_ptr<PowerUp>& other : m_activePowers) {
            if (other->IsPlainTimed())
                shortest = std::min(shortest, other->GetLongestLength());
        }
        // The new power is left out so that it starts once, below, with its effect; those already
        // running get the new length without their effect starting again.
        for (const std::unique_ptr<PowerUp>& other : m_activePowers) {
            if (other.get() != power && other->IsPlainTimed())
                other->Start(false, false, Vector3(), &shortest);
        }
        power->Start(true, false, position, &shortest);
    }
    // For a plain timed power this is one step of 55 to the right of its place in the row, so
    // Update slides it in: the second power starts at 110 and moves towards 55.
    power->m_barX = 55.0f * static_cast<float>(CountPlainTimed());
    if (power->m_single)
        m_activeSingles[nameHash] = power;
    return power;
}

void PowerUpManager::Remove(std::size_t index)
{
    // Ownership moves to a local first, so the power outlives its slot and StopModifiers runs when
    // neither container refers to it any more. The index must be in range.
    std::unique_ptr<PowerUp> power = std::move(m_activePowers[index]);
    m_activePowers.erase(m_activePowers.begin() + static_cast<std::ptrdiff_t>(index));
    const auto single = m_activeSingles.find(power->m_nameHash);
    // The pointer is compared as well as the hash, so removing one instance cannot drop the entry
    // of another with the same name.
    if (single != m_activeSingles.end() && single->second == power.get())
        m_activeSingles.erase(single);
    power->StopModifiers(false);
}

void PowerUpManager::Update(float dt)
{
    // The factor comes from the previous frame, since this frame's value is still being written
    // while the powers run. With 0.5 stored, unbought powers advance by half of dt and bought ones
    // by all of it.
    const float powerDt = dt * m_powerDtApplied;
    ResetFactors();
    float slot = 0.0f;
    for (std::size_t i = 0; i < m_activePowers.size();) {
        PowerUp& power = *m_activePowers[i];
        if (power.Update(power.IsBought() ? dt : powerDt)) {
            // The reference is dead after this call and the next power has moved into slot i, so
            // the loop continues without adding to i.
            Remove(i);
            continue;
        }
        // Centres the row of bars around 0 with 110 between neighbours: two plain powers aim for
        // -55 and 55, three for -110, 0 and 110.
        const float target = slot - static_cast<float>(CountPlainTimed() - 1) * 55.0f;
        // A fifth of the remaining distance is covered per call, whatever dt is.
        power.m_barX += (target - power.m_barX) * 0.2f;
        if (power.IsPlainTimed())
            slot += 110.0f;
        ++i;
    }
    const float timeScale = WaveManager::GetInstance().m_timeScale;
    // Divides the wave time scale out of dt, so standalone effects keep their pace in slow motion:
    // 0.01 at a scale of 0.5 becomes 0.02. A scale of 0 falls back to dt to avoid dividing by
    // zero.
    const float unscaled = timeScale != 0.0f ? dt / timeScale : dt;
    for (auto effect = m_runningEffects.begin(); effect != m_runningEffects.end();) {
        effect->Update(unscaled, 0.0f, 0.0f);
        if (effect->m_duration <= 0.0f) {
            effect->Stop();
            effect = m_runningEffects.erase(effect);
        } else {
            ++effect;
        }
    }
    m_powerDtApplied = m_powerDt;
}

void PowerUpManager::ResetFactors()
{
    m_powerDt = 1.0f;
    m_gameSpeed = 1.0f;
    m_clockStop = 0.0f;
    m_clockRate = 1.0f;
    m_gainMultiplier = 1;
    m_gainFactor = 1;
    m_lossMultiplier = 1;
    m_lossFactor = 1;
    GetSlashPower() = 0;
    if (ControlList* list = g_globals.controlList) {
        list->m_hudTint = {1.0f, 1.0f, 1.0f};
        list->m_worldTint = {1.0f, 1.0f, 1.0f};
    }
}

// A new game keeps every bought power and rearms it, whatever its gamesLeft. Otherwise a bought
// power stays just while it has a game left, with its modifiers stopped. Powers that were not
// bought go in both cases.
void PowerUpManager::Clear(bool newGame)
{
    ResetFactors();
    m_powerDtApplied = 1.0f;
    if (newGame)
        GetPowerHudService().ResetModeTimer();
    for (std::size_t i = 0; i < m_activePowers.size();) {
        PowerUp& power = *m_activePowers[i];
        if (power.IsBought()) {
            power.StopModifiers(true);
            if (newGame) {
                power.Rearm();
                ++i;
                continue;
            }
            if (power.m_purchase->gamesLeft >= 1) {
                ++i;
                continue;
            }
        }
        Remove(i);
    }
    for (PowerEffect& effect : m_runningEffects)
        effect.Stop();
    m_runningEffects.clear();
    if (newGame && g_globals.gameMode == GameMode::ARCADE) {
        std::vector<std::uint32_t> automatic;
        for (const auto& [hash, definition] : m_definitions) {
            if (definition->m_automatic)
                automatic.push_back(hash);
        }
        // Without a time, an automatic power takes the direct path in Activate and does not
        // shorten others.
        for (const std::uint32_t hash : automatic)
            Activate(hash, Vector3(), nullptr);
    }
}

void PowerUpManager::CancelTimedPowers()
{
    for (std::size_t i = 0; i < m_activePowers.size();) {
        const PowerUp& power = *m_activePowers[i];
        // Wider than IsPlainTimed: an automatic power with a total time is removed too, while
        // bought and untimed ones stay.
        if (!power.IsBought() && power.m_totalTime > 0.0f)
            Remove(i);
        else
            ++i;
    }
}

// The first score modifier that defers points, in activation order, supplies the filter. If there
// is none, an empty filter replaces whatever was installed, so this can be called again after
// powers change.
bool PowerUpManager::InstallScoreFilter()
{
    for (const std::unique_ptr<PowerUp>& power : m_activePowers) {
        for (const std::unique_ptr<GameModifier>& modifier : power->m_modifiers) {
            if (modifier->GetType() != ModifierType::Score)
                continue;
            auto& score = static_cast<ScoreModifier&>(*modifier);
            if (score.m_deferPoints) {
                score.InstallFilter();
                return true;
            }
        }
    }
    SetScoreFilter(ScoreFilter());
    return false;
}

int PowerUpManager::CountPlainTimed() const
{
    return static_cast<int>(std::count_if(m_activePowers.begin(), m_activePowers.end(),
                                          [](const std::unique_ptr<PowerUp>& power) { return power->IsPlainTimed(); }));
}

float PowerUpManager::GetPlainPowerFraction(float ahead) const
{
    const PowerUp* last = nullptr;
    for (const std::unique_ptr<PowerUp>& power : m_activePowers) {
        if (power->IsPlainTimed())
            last = power.get();
    }
    // 2 lies above any ordinary fraction and tells the caller that no plain timed power runs. With
    // ahead set the result can be negative: 1 left of 5, looking 2 ahead, gives -0.2. IsPlainTimed
    // guarantees a total above zero for the division.
    if (last == nullptr)
        return 2.0f;
    if (ahead > 0.0f)
        return (last->m_timeLeft - ahead) / last->m_totalTime;
    return last->m_timeLeft / last->m_totalTime;
}

bool PowerUpManager::StartEffect(std::uint32_t nameHash)
{
    const auto found = m_effects.find(nameHash);
    if (found == m_effects.end()) {
        LogDataProblem("power-ups", "no effect with the name hash %08x", static_cast<unsigned>(nameHash));
        return false;
    }
    // Started where it stays: its pictures report back to it.
    m_runningEffects.push_back(found->second);
    m_runningEffects.back().Start();
    return true;
}

void PowerUpManager::PreloadTextures()
{
    for (auto& [hash, definition] : m_definitions) {
        if (definition->m_effect)
            definition->m_effect->PreloadTextures();
        if (definition->m_purchase)
            definition->m_purchase->PreloadTextures();
    }
    for (auto& [hash, effect] : m_effects)
        effect.PreloadTextures();
}

void PowerUpManager::ReleaseAll()
{
    // Clear stops modifiers and effects first but keeps bought powers with games left, so the
    // containers still need emptying, the pointers in m_activeSingles before their owners.
    Clear(false);
    m_activeSingles.clear();
    m_activePowers.clear();
    m_definitions.clear();
    m_effects.clear();
}

void PowerUpManager::DrawBars() const
{
    for (const std::unique_ptr<PowerUp>& power : m_activePowers)
        power->DrawBar();
}

void PowerUpManager::SaveActivePowers(std::vector<PowerSnapshot>& powers) const
{
    powers.clear();
    for (const std::unique_ptr<PowerUp>& power : m_activePowers) {
        PowerSnapshot& saved = powers.emplace_back();
        saved.name = power->m_name;
        saved.time = power->m_timeLeft;
        saved.totalTime = power->m_totalTime;
        saved.barAlpha = power->m_barAlpha;
        saved.deferredPoints = power->m_deferredPoints;
    }
}

namespace {

bool IsSound(const PowerSnapshot& saved)
{
    // Infinity would pass the lower bounds below, so finiteness is checked separately.
    const bool finite = std::isfinite(saved.time) && std::isfinite(saved.totalTime) && std::isfinite(saved.barAlpha);
    return finite && saved.time >= 0.0f && saved.totalTime >= 0.0f && saved.barAlpha >= 0.0f &&
        saved.barAlpha <= 1.0f && saved.deferredPoints >= -1;
}

}  // namespace

void PowerUpManager::LoadActivePowers(const std::vector<PowerSnapshot>& powers, int savedMode)
{
    for (const PowerSnapshot& saved : powers) {
        const std::uint32_t hash = HashNameLower(saved.name.c_str());
        const PowerUp* definition = FindDefinition(hash);
        if (definition == nullptr) {
            LogDataProblem("power-ups", "saved power \"%s\" is not defined; skipped", saved.name.c_str());
            continue;
        }
        if (!IsSound(saved)) {
            LogDataProblem("power-ups", "saved power \"%s\" is out of range; skipped", saved.name.c_str());
            continue;
        }
        const bool timed = definition->m_totalTime > 0.0f;
        // Outside Arcade an automatic power is not restored, and a timed one comes back just if it
        // was bought.
        const bool restorable = savedMode == GameMode::ARCADE || (!timed && !definition->m_automatic) ||
            (timed && !definition->m_automatic && definition->m_purchase != nullptr &&
             definition->m_purchase->cost != 0);
        if (!restorable)
            continue;
        float time = saved.time;
        PowerUp* power = Activate(hash, Vector3(), &time);
        if (power == nullptr)
            continue;
        // Written again after Activate, which uses the longest modifier length instead of this
        // time when a single power already runs.
        power->m_timeLeft = time;
        if (saved.hasTotalTime)
            power->RestoreTimes(saved.totalTime);
        if (saved.hasBarAlpha)
            power->m_barAlpha = saved.barAlpha;
        // Points still withheld at the save go to the score at once; -1 means there were none.
        if (saved.deferredPoints >= 0)
            AddScore(saved.deferredPoints, 0, false, false);
    }
}
