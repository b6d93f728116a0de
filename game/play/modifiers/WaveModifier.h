#pragma once

#include "game/play/modifiers/GameModifier.h"
#include "game/play/waves/OverideProbability.h"

#include <vector>

// "wave_mod": factors on the throws and criticals, a jump to another wave,
// and probability overrides added to the current mode's list while it runs.
class WaveModifier final : public GameModifier {
public:
    bool Tick(float dt) override;
    void Start(bool restart, const float* time) override;
    void Stop() override;
    ModifierType GetType() const override { return ModifierType::Wave; }
    void Load(const TiXmlElement& element) override;
    std::unique_ptr<GameModifier> Clone() const override { return CloneModifier(*this); }

    static constexpr std::int32_t kNoWaveOveride = 10000;

    std::int32_t m_overrideCount = 0;
    std::vector<OverideProbability> m_overrides;  // handed to the wave manager at the start
    float m_bombMultiplyer = 1.0f;
    float m_bombScale = 1.0f;
    float m_fruitMultiplyer = 1.0f;
    float m_powerUpDtMod = 1.0f;
    std::int32_t m_waveOveride = kNoWaveOveride;
    float m_criticalChance = 1.0f;
    // Marks the records this run inserted; 0 before any.
    std::uint32_t m_insertTag = 0;
};
