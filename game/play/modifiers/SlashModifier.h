#pragma once

#include "engine/core/Colour.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/modifiers/GameModifier.h"

#include <memory>
#include <string>
#include <vector>

// "slash_mod": a blade look while it runs, and blade powers every frame.
class SlashModifier final : public GameModifier {
public:
    bool Tick(float dt) override;
    void Start(bool restart, const float* time) override;
    void Stop() override;
    ModifierType GetType() const override { return ModifierType::Slash; }
    void Load(const TiXmlElement& element) override;
    // Clones share the definition's colours and names.
    std::unique_ptr<GameModifier> Clone() const override { return CloneModifier(*this); }

    std::shared_ptr<const std::vector<Colour>> m_colours;
    std::int32_t m_colourCount = 0;
    BladeColourMode m_colourMode = BladeColourMode::NONE;
    float m_speed = 1.0f;
    std::shared_ptr<const std::string> m_particles;
    std::string m_texture;  // with ".tex"; empty for none
    std::uint32_t m_slashPowers = 0;
    bool m_applied = false;  // this modifier has pushed its blade look
};

// How many blade looks of modifiers are pushed over the player's blade.
int& BladeOverrideDepth();
