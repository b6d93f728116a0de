#pragma once

#include "game/play/modifiers/GameModifier.h"

// "score_mod": multipliers on the points gained and lost, or points
// withheld while it runs.
class ScoreModifier final : public GameModifier {
public:
    void Reset() override;
    bool Tick(float dt) override;
    void Start(bool restart, const float* time) override;
    void Stop() override;
    ModifierType GetType() const override { return ModifierType::Score; }
    void Load(const TiXmlElement& element) override;
    std::unique_ptr<GameModifier> Clone() const override { return CloneModifier(*this); }

    // The score filter while points are withheld: they go to the owner.
    int WithholdPoints(int points);
    void InstallFilter();

    std::int32_t m_gainAdd = 0;
    std::int32_t m_gainMultiply = 1;
    std::int32_t m_lossAdd = 0;
    std::int32_t m_lossMultiply = 1;
    std::int32_t m_startCount = 0;
    bool m_deferPoints = false;
    std::int32_t m_deferredTotal = 0;
};
