/*
 * Defines the channels' special members where Platform::Cue is a complete type, which destroying
 * the unique_ptr requires.
 */
#include "engine/sound/BrimselSound.h"

#include "platform/audio/AudioEngine.h"

namespace Brimsel {

BrimselSound::~BrimselSound() = default;

BrimselSoundPC::BrimselSoundPC() = default;

BrimselSoundPC::~BrimselSoundPC() = default;

void BrimselSoundPC::DestroyCue() { cue.reset(); }

}  // namespace Brimsel
