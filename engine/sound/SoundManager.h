#pragma once

namespace Brimsel {

// What every platform's sound manager offers the game. On this platform none
// of these has any effect.
class SoundManager {
public:
    virtual ~SoundManager() = default;

    virtual void PreloadCue(const char*) {}
    virtual void OnWindowDeactivated() {}
    virtual void OnWindowActivated() {}
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    // True while resuming must wait; the effect pool then holds its paused cues.
    virtual bool IsResumeDeferred() const { return false; }
};

}  // namespace Brimsel
