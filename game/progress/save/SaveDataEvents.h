#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/DelegateList.h"

#include <cstdint>

class ControlList;
class TiXmlElement;

// What the save record reports to those who judge its statistics (the
// achievements, which sit above it and subscribe). One set serves every
// record: the listeners act on the live record.
struct SaveDataEvents {
    using StatDelegate = Brimsel::Delegate<void, std::uint32_t, std::int32_t>;
    using BannerDelegate = Brimsel::Delegate<void, std::uint32_t, ControlList*>;

    // A statistic changed with notification: its hash and new value.
    Brimsel::DelegateList<StatDelegate> statChanged;
    // CheckStatAchievements walks the statistics: each hash and value, the
    // lifetime map first.
    Brimsel::DelegateList<StatDelegate> statReviewed;
    // A queued unlock reached the moment its banner shows.
    Brimsel::DelegateList<BannerDelegate> bannerDue;

    // The active powers travel in the save's "powers" element, written and
    // read by the power-up manager, which sits above the record: writing
    // fills the element, reading gets it with the restored game's mode.
    Brimsel::DelegateList<Brimsel::Delegate<void, TiXmlElement&>> powersWritten;
    Brimsel::DelegateList<Brimsel::Delegate<void, const TiXmlElement&, std::int32_t>> powersRead;
};
