#pragma once

// Platform-internal: SDL's video subsystem is counted; every user holds it
// while it needs it, and it shuts down (freeing the driver) with the last.

namespace Platform {

// False when SDL video cannot start (no display and no offscreen driver);
// then nothing is held.
bool AcquireSdlVideo();
void ReleaseSdlVideo();

// Holds video for one scope.
class ScopedSdlVideo {
public:
    ScopedSdlVideo() : m_held(AcquireSdlVideo()) {}
    ~ScopedSdlVideo()
    {
        if (m_held)
            ReleaseSdlVideo();
    }
    ScopedSdlVideo(const ScopedSdlVideo&) = delete;
    ScopedSdlVideo& operator=(const ScopedSdlVideo&) = delete;
    bool Held() const { return m_held; }

private:
    bool m_held;
};

}  // namespace Platform
