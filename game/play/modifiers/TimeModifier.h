#pragma once

#include "game/play/modifiers/GameModifier.h"

// "time_mod": the game speed, and the mode clock stopped, slowed or moved on.
class TimeModifier final : public GameModifier {
public:
    void Reset() override { m_dtFactor = 0.0f; }
    bool Tick(float dt) override;
    ModifierType GetType() const override { return ModifierType::Time; }
    void Load(const TiXmlElement& element) override;
    std::unique_ptr<GameModifier> Clone() const override { return CloneModifier(*this); }

    float m_dtTarget = 1.0f;
    float m_transitionTime = 0.0f;
    float m_dtFactor = 1.0f;  // the speed factor applied now
    bool m_stopClock = false;
    float m_slowClock = 1.0f;
    float m_addClock = 0.0f;
    std::int32_t m_addClockPending = 0;
};
