#pragma once

// The pool of sound-effect channels that game code plays cues on.
class SoundEffectPool {
public:
    void PauseAll() {}
    void ResumeAll() {}
};
