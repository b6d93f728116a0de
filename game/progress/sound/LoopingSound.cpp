#include "game/progress/sound/LoopingSound.h"

#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/sound/SoundManagerPC.h"
#include "game/shared/GameGlobals.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

// The pool slot that still plays our cue on the channel. The pool frees a
// slot whose cue ended and hands its channel to the next cue, so a kept
// channel alone does not prove the loop is still ours.
SoundEffectSlot* SlotPlaying(const Brimsel::BrimselSoundPC* channel, const std::string& name)
{
    SoundEffectPool* pool = g_globals.soundEffectPool;
    if (pool == nullptr || channel == nullptr)
        return nullptr;
    const std::uint32_t hash = HashNameLower(name.c_str());
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
        SoundEffectSlot& slot = pool->Slot(i);
        if (slot.free == 0 && slot.channel.get() == channel && slot.name == hash)
            return &slot;
    }
    return nullptr;
}

}  // namespace

void LoopingSound::Load(const TiXmlElement& element)
{
    if (const char* loop = element.Attribute("loop"))
        m_cueName = loop;
}

void LoopingSound::SetTarget(float volume)
{
    if (HasCue())
        m_targetVolume = volume;
}

void LoopingSound::Update(float dt)
{
    const float step = kFadePerSecond * dt;
    if (m_currentVolume > m_targetVolume)
        m_currentVolume = std::max(m_currentVolume - step, m_targetVolume);
    else if (m_currentVolume < m_targetVolume)
        m_currentVolume = std::min(m_currentVolume + step, m_targetVolume);

    SoundEffectPool* pool = g_globals.soundEffectPool;
    if (m_currentVolume > 0.0f) {
        SoundEffectSlot* slot = SlotPlaying(m_channel, m_cueName);
        if (slot == nullptr) {
            m_channel = PlaySoundCue(1.0f, 1.0f, SoundFinishedDelegate(), m_cueName.c_str(), pool);
            slot = SlotPlaying(m_channel, m_cueName);
        }
        if (slot != nullptr) {
            // The pool sets every playing cue to its slot's volume each frame.
            slot->volume = m_currentVolume;
            Brimsel::SoundManagerPC::GetInstance().SetCueVolume(m_channel, slot->EffectiveVolume(pool->master));
        }
    } else if (m_channel != nullptr) {
        StopSoundCue(m_cueName.c_str(), m_channel, pool);
        m_channel = nullptr;
    }
}

void LoopingSound::Stop()
{
    m_targetVolume = 0.0f;
    m_currentVolume = 0.0f;
    if (m_channel != nullptr) {
        StopSoundCue(m_cueName.c_str(), m_channel, g_globals.soundEffectPool);
        m_channel = nullptr;
    }
}
