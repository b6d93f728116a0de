/*
 * Plays one-shot cues on whatever effect pool the globals hold at the call.
 */
#include "game/play/services/GameCues.h"

#include "engine/sound/SoundEffectPool.h"
#include "game/shared/GameGlobals.h"

void PlayGameCue(const char* name, float weight)
{
    PlaySoundCue(weight, 1.0f, SoundFinishedDelegate(), name, g_globals.soundEffectPool);
}
