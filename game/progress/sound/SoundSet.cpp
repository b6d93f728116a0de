/*
 * Picks which of a blade's cues to play and when, from lists that Load fills from XML. Play either
 * plays a given cue at once or asks NextIndex for one, and while the repeat timer runs it adds to
 * the queue instead. UpdateRepeat, called with the frame's time, lets that timer fall and plays
 * the queued cues. The name and volume vectors run in parallel and share one index.
 */
#include "game/progress/sound/SoundSet.h"

#include "engine/core/GameRandom.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <algorithm>

void SoundSet::Load(const TiXmlElement* element)
{
    // Emptied before anything is read, so a second Load never mixes two sets, and a null element
    // leaves a count of 0 that makes Play return false.
    m_cueCount = 0;
    m_cueNames.clear();
    m_cueVolumes.clear();
    m_recentPicks.clear();
    if (element == nullptr)
        return;
    m_sequenceIndex = IsTrueAttribute(*element, "play_sequentialy") ? 0 : -1;
    m_replacesDefault = !IsTrueAttribute(*element, "play_ontop");
    m_timePerSound = 0.0f;
    ReadFloatAttribute(*element, "time_per_sound", m_timePerSound);

    int count = 0;
    for (const TiXmlElement* sound = element->FirstChildElement("sound"); sound;
         sound = sound->NextSiblingElement("sound"))
        ++count;
    float defaultVolume = 1.0f;
    ReadFloatAttribute(*element, "vol", defaultVolume);
    if (count < 1)
        return;

    m_avoidCount = 0;
    ReadIntAttribute(*element, "previous_sounds_to_avoid", m_avoidCount);
    // At least one cue must stay outside the avoided ones, so three cues with 5 to avoid give 2. A
    // single cue gives 0 or less, and then no picks are kept.
    m_avoidCount = std::min(m_avoidCount, count - 1);
    if (m_avoidCount > 0)
        m_recentPicks.assign(static_cast<std::size_t>(m_avoidCount), -1);

    for (const TiXmlElement* sound = element->FirstChildElement("sound"); sound;
         sound = sound->NextSiblingElement("sound")) {
        // A "sound" without text still gets an empty name, which keeps names, volumes and the
        // count in step.
        const char* text = sound->GetText();
        m_cueNames.emplace_back(text != nullptr ? text : "");
        float volume = defaultVolume;
        ReadFloatAttribute(*sound, "vol", volume);
        m_cueVolumes.push_back(volume);
    }
    m_cueCount = count;
    ResetPlayback();
}

int SoundSet::NextIndex()
{
    if (m_cueNames.empty() || m_cueCount <= 0)
        return -1;
    // A lone cue needs no draw, so the random generator does not advance.
    if (m_cueCount == 1)
        return 0;
    if (m_sequenceIndex >= 0) {
        // Three cues play as 0, 1, 2, 0. The index wraps after each use, so it stays below the
        // count.
        const int result = m_sequenceIndex % m_cueCount;
        if (++m_sequenceIndex >= m_cueCount)
            m_sequenceIndex = 0;
        return result;
    }
    const auto count = static_cast<std::uint32_t>(m_cueCount);
    int result = static_cast<int>(GlobalRandom.NextInt(count));
    if (m_avoidCount <= 0)
        return result;
    // Each earlier pick is compared once, in turn: a redraw is not checked
    // against the picks already passed.
    for (int pick : m_recentPicks) {
        if (result == pick)
            result = static_cast<int>(GlobalRandom.NextInt(count));
    }
    // Shifts each pick one place towards the end, so {4, 2, 7} becomes {7, 4, 2}, and the front is
    // then overwritten: the oldest pick, 7, drops out. The early return above ensures the vector
    // is not empty here.
    std::rotate(m_recentPicks.rbegin(), m_recentPicks.rbegin() + 1, m_recentPicks.rend());
    m_recentPicks.front() = result;
    return result;
}

void SoundSet::PlayCue(int index)
{
    if (index < 0 || m_cueCount <= 0)
        return;
    const auto i = static_cast<std::size_t>(std::min(index, m_cueCount - 1));
    PlaySoundCue(m_weight, m_cueVolumes[i], SoundFinishedDelegate(), m_cueNames[i].c_str(), g_globals.soundEffectPool);
}

bool SoundSet::Play(int index, float weight)
{
    if (m_cueCount == 0)
        return false;
    // Stored rather than passed on, so cues played later from the queue use the weight of the
    // latest request.
    m_weight = weight;
    if (index >= 0) {
        PlayCue(index);
        return m_replacesDefault;
    }
    if (m_repeatTimer > 0.0f) {
        // Each request adds one whole unit: two of them right after the first cue make 0.999 into
        // 2.999, which is two cues queued.
        m_repeatTimer += 1.0f;
        return m_replacesDefault;
    }
    const int next = NextIndex();
    PlayCue(next);
    // 0.999 lets the first interval pass without a queued cue.
    if (next >= 0 && m_timePerSound > 0.0f)
        m_repeatTimer = 0.999f;
    return m_replacesDefault;
}

void SoundSet::UpdateRepeat(float dt)
{
    if (m_repeatTimer <= 0.0f)
        return;
    const float old = m_repeatTimer;
    // Dividing by the time per sound makes the timer count in intervals. Play starts it only when
    // that time is above 0.
    m_repeatTimer -= dt / m_timePerSound;
    if (m_repeatTimer <= 0.0f)
        m_repeatTimer = 0.0f;
    // A cue is due when the whole part changes: 1.2 to 0.9 plays one, while 0.9 to 0 just ends the
    // wait.
    if (static_cast<int>(old) != static_cast<int>(m_repeatTimer))
        PlayCue(NextIndex());
}

// The place in a sequential order is not reset, so such a set goes on from where it was.
void SoundSet::ResetPlayback()
{
    m_repeatTimer = 0.0f;
    m_weight = 1.0f;
    std::fill(m_recentPicks.begin(), m_recentPicks.end(), -1);
}
