/*
 * Runs a fixed set of sound channels as slots that are either free or taken by one cue.
 * PlaySoundCue claims the first free slot and has SoundManagerPC start the cue in its channel.
 * Update refreshes volumes and gives the slot back once the cue has stopped, while StopSoundCue
 * gives it back at once. PauseAll and ResumeAll work through a mark on each slot, and a resume the
 * manager defers is completed by a later Update.
 */
#include "engine/sound/SoundEffectPool.h"

#include "engine/core/NameHash.h"
#include "engine/sound/SoundManagerPC.h"
#include "platform/audio/AudioEngine.h"

namespace {

std::uint32_t CueState(const Brimsel::BrimselSoundPC& channel) { return channel.cue ? channel.cue->GetState() : 0; }

void FreeSlot(SoundEffectSlot& slot)
{
    slot.channel->DestroyCue();
    slot.name = 0;
    slot.free = 1;
}

}  // namespace

void SoundEffectPool::Update()
{
    auto& manager = Brimsel::SoundManagerPC::GetInstance();
    // While the manager still defers the resume, Update ends here, so no slot is re-volumed or
    // freed and no finished delegate runs.
    if (resumeDeferred != 0) {
        if (manager.IsResumeDeferred())
            return;
        resumeDeferred = 0;
        ResumeAll();
    }
    for (SoundEffectSlot& slot : m_slots) {
        if (slot.free != 0)
            continue;
        const std::uint32_t state = CueState(*slot.channel);
        if (state == Platform::kCueStatePlaying || state == Platform::kCueStatePaused) {
            // With weight 0 the master factor has no influence, so the volume set at the start
            // still holds. With volume 0.8, weight 0.5 and master 0.4 the result is 0.8 x (1 - 0.5
            // x 0.6) = 0.56.
            if (slot.weight > 0.0f)
                manager.SetCueVolume(slot.channel.get(), slot.EffectiveVolume(master));
            continue;
        }
        // The slot stays busy while its delegate runs, so a cue the delegate
        // starts lands on another slot. A copy is called: the delegate may
        // replace this slot's own.
        if (!slot.onFinished.IsEmpty()) {
            const SoundFinishedDelegate finished = slot.onFinished;
            finished.Invoke(slot.channel.get());
        }
        FreeSlot(slot);
    }
}

void SoundEffectPool::PauseAll()
{
    for (SoundEffectSlot& slot : m_slots) {
        if (slot.free == 0 && CueState(*slot.channel) == Platform::kCueStatePlaying) {
            slot.channel->cue->Pause(true);
            slot.pausedBySuspend = 1;
        }
    }
}

void SoundEffectPool::ResumeAll()
{
    if (Brimsel::SoundManagerPC::GetInstance().IsResumeDeferred()) {
        resumeDeferred = 1;
        return;
    }
    for (SoundEffectSlot& slot : m_slots) {
        if (slot.pausedBySuspend == 0)
            continue;
        if (slot.channel->cue)
            slot.channel->cue->Pause(false);
        slot.pausedBySuspend = 0;
    }
}

Brimsel::BrimselSoundPC* PlaySoundCue(float weight, float volume, SoundFinishedDelegate onFinished, const char* name,
                                      SoundEffectPool* pool)
{
    if (pool == nullptr)
        return nullptr;
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
        SoundEffectSlot& slot = pool->Slot(i);
        if (slot.free == 0)
            continue;
        auto& manager = Brimsel::SoundManagerPC::GetInstance();
        manager.PlayCue(slot.channel.get(), name);
        slot.free = 0;
        slot.name = name != nullptr ? HashNameLower(name) : 0;
        slot.onFinished = onFinished;
        slot.weight = weight;
        slot.volume = volume;
        // This must follow PlayCue, because SetCueVolume ignores a channel whose cue is not
        // playing.
        manager.SetCueVolume(slot.channel.get(), slot.EffectiveVolume(pool->master));
        return slot.channel.get();
    }
    return nullptr;
}

void StopSoundCue(const char* name, Brimsel::BrimselSoundPC* channel, SoundEffectPool* pool)
{
    if (pool == nullptr || channel == nullptr || name == nullptr)
        return;
    const std::uint32_t hash = HashNameLower(name);
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
        SoundEffectSlot& slot = pool->Slot(i);
        // Slots are reused, so a caller's channel may by now carry another sound; requiring the
        // name as well keeps that one playing.
        if (slot.channel.get() != channel || slot.name != hash)
            continue;
        FreeSlot(slot);  // destroying the cue stops it
        return;
    }
}
