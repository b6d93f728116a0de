#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/DelegateList.h"
#include "game/play/modifiers/GameModifier.h"

// (fruit count, unused): the event a time sink listens to. Nothing in the
// game raises it yet.
using TimeSinkListener = Brimsel::Delegate2<void, int, int>;
Brimsel::DelegateList<TimeSinkListener>& GetTimeSinkEvent();

// "time_sink_mod": seconds of clock per fruit, paid at once or kept back.
class TimeSinkModifier final : public GameModifier {
public:
    bool Tick(float /*dt*/) override { return false; }
    void Start(bool restart, const float* time) override;
    void Stop() override;
    ModifierType GetType() const override { return ModifierType::TimeSink; }
    void Load(const TiXmlElement& element) override;
    std::unique_ptr<GameModifier> Clone() const override { return CloneModifier(*this); }

    void OnFruit(int count, int unused);

    float m_timePerFruit = 0.0f;
    float m_deferredTime = -1.0f;  // -1: the bonus goes to the clock at once
};
