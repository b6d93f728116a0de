#pragma once

#include <memory>

namespace Platform {
class Cue;
}

namespace Brimsel {

// A sound channel: something a cue plays into. Destroying the channel
// destroys its cue.
class BrimselSound {
public:
    virtual ~BrimselSound();
};

// A channel of our audio engine; cue is null while nothing plays.
class BrimselSoundPC final : public BrimselSound {
public:
    BrimselSoundPC();
    ~BrimselSoundPC() override;
    BrimselSoundPC(const BrimselSoundPC&) = delete;
    BrimselSoundPC& operator=(const BrimselSoundPC&) = delete;

    // Stops and destroys the cue, if any.
    void DestroyCue();

    std::unique_ptr<Platform::Cue> cue;
};

}  // namespace Brimsel
