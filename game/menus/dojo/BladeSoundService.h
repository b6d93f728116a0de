#pragma once

#include "game/play/services/PlayServices.h"

// The slashes' and fruit's sound requests answered by the equipped blade,
// which also comes back when a power's blade look ends.
// The play floor passes the blade's weight as its second value: 1.0 for a
// swipe, 0.5 for an impact. A full progress service derives from this.
class BladeSoundService : public ProgressService {
public:
    bool PlaySwipeSound(float volume, float weight) override;
    bool PlayImpactSound(float volume, float weight) override;
    bool ReequipBlade() override;
};
