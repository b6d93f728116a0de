#pragma once

#include "engine/core/Delegate.h"
#include "engine/sound/BrimselSound.h"

#include <array>
#include <cstdint>
#include <memory>

// The "finished" callback of a played cue: called with the cue's channel once
// the cue has stopped.
using SoundFinishedDelegate = Brimsel::Delegate1<bool, Brimsel::BrimselSound*>;

// One channel of the pool and what is playing on it.
struct SoundEffectSlot {
    std::unique_ptr<Brimsel::BrimselSoundPC> channel = std::make_unique<Brimsel::BrimselSoundPC>();
    std::uint32_t name = 0;  // HashNameLower of the cue name; 0 when free
    std::uint8_t free = 1;
    std::uint8_t pausedBySuspend = 0;
    float weight = 1.0f;  // how strongly the pool's master factor applies
    float volume = 1.0f;
    SoundFinishedDelegate onFinished;

    // volume x (1 - weight x (1 - master))
    float EffectiveVolume(float master) const { return volume * (1.0f - weight * (1.0f - master)); }
};

// The channels every sound effect of the game is played on. Nothing is cut
// off to make room: with every slot busy a new cue plays nothing.
class SoundEffectPool {
public:
    static constexpr int kSlotCount = 32;

    SoundEffectPool() = default;
    ~SoundEffectPool() = default;
    SoundEffectPool(const SoundEffectPool&) = delete;
    SoundEffectPool& operator=(const SoundEffectPool&) = delete;

    // Once per frame: re-volumes playing cues and frees the slots of cues that
    // stopped, after calling their finished delegates.
    void Update();
    // Pauses the playing cues and marks them, so that resuming leaves alone
    // what had already finished or was paused otherwise.
    void PauseAll();
    void ResumeAll();

    const SoundEffectSlot& Slot(int index) const { return m_slots[static_cast<std::size_t>(index)]; }
    SoundEffectSlot& Slot(int index) { return m_slots[static_cast<std::size_t>(index)]; }

    // Set directly by the one part of the game that turns the others down.
    float master = 1.0f;
    std::uint8_t resumeDeferred = 0;

private:
    std::array<SoundEffectSlot, kSlotCount> m_slots;
};

// Plays the named cue on the pool's first free slot and returns its channel,
// or null when every slot is busy. The slot is taken even for an unknown
// name; the next Update then frees it.
Brimsel::BrimselSoundPC* PlaySoundCue(float weight, float volume, SoundFinishedDelegate onFinished, const char* name,
                                      SoundEffectPool* pool);
// Stops the cue of that name on that channel and frees its slot, without
// calling its finished delegate.
void StopSoundCue(const char* name, Brimsel::BrimselSoundPC* channel, SoundEffectPool* pool);
