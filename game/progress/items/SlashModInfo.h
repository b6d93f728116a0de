#pragma once

#include "game/progress/items/ItemInfo.h"
#include "game/progress/sound/LoopingSound.h"
#include "game/progress/sound/SoundSet.h"

#include <vector>

// A blade: an item with its own trail look, particles and sounds.
class SlashModInfo final : public ItemInfo {
public:
    ~SlashModInfo() override;

    // Stops the blade's loop.
    void Unequip() override;
    // Hands the look to every slash and starts the sound sets afresh.
    void Equip() override;
    // The item, then its "slashModInfo"; a blade without trail colours
    // takes its item colour as its one colour.
    void Load(const TiXmlElement& element) override;
    void LoadBladeSettings(const TiXmlElement& element);
    void UpdateSounds(float dt);

    std::vector<Colour> m_colours;
    std::int32_t m_colourMode = 0;
    float m_speed = 1.0f;
    bool m_particlesDirectional = false;
    std::string m_particles;
    std::string m_trailTexture;
    std::string m_contactParticles;
    std::string m_releaseParticles;
    float m_startThickness = 1.0f;
    float m_endThickness = 0.0f;
    float m_length = 1.0f;
    float m_pointScale = 1.0f;
    bool m_slashFlash = false;
    bool m_flipForUpsideDown = false;
    float m_uvLength = 0.0f;
    SoundSet m_swipeSounds;
    SoundSet m_impactSounds;
    SoundSet m_comboSounds;
    LoopingSound m_loopSound;
};
