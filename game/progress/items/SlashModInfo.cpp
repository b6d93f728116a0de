/*
 * Adds to an item what makes it a blade: trail colours, ribbon shape, particles and sounds. Load
 * reads them into members, and Equip packs those into two plain structs for the current ItemLook.
 * The sounds stay with the blade, where ItemManager plays them and updates them each frame through
 * the equipped slot.
 */
#include "game/progress/items/SlashModInfo.h"

#include "game/progress/items/ItemLook.h"
#include "game/shared/BladeColourMode.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// BladeLook marks an absent name with null, while the members keep it as an empty string.
const char* NameOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

SlashModInfo::~SlashModInfo() = default;

// Only the loop needs stopping here; the sound sets are reset by the next Equip.
void SlashModInfo::Unequip() { m_loopSound.Stop(); }

void SlashModInfo::Equip()
{
    // The struct borrows pointers into this blade's own vector and strings, so they hold only
    // while the blade lives and is not loaded again.
    BladeLook look;
    look.colours = m_colours.data();
    // A list of 20 colours is handed over as 16; the rest stay in m_colours but are not used.
    look.colourCount = std::min(static_cast<int>(m_colours.size()), kMaxBladeColours);
    look.colourMode = m_colourMode;
    look.speed = m_speed;
    look.particles = NameOrNull(m_particles);
    look.trailTexture = NameOrNull(m_trailTexture);
    look.particlesDirectional = m_particlesDirectional;
    look.contactParticles = NameOrNull(m_contactParticles);
    look.releaseParticles = NameOrNull(m_releaseParticles);
    GetItemLook().SetBladeStyle(look);

    BladeTrailSettings settings;
    settings.slashFlash = m_slashFlash;
    settings.length = m_length;
    settings.startThickness = m_startThickness;
    settings.flipForUpsideDown = m_flipForUpsideDown;
    settings.endThickness = m_endThickness;
    settings.pointScale = m_pointScale;
    settings.uvLength = m_uvLength;
    GetItemLook().SetBladeSettings(settings);

    m_swipeSounds.ResetPlayback();
    m_impactSounds.ResetPlayback();
    m_comboSounds.ResetPlayback();
}

void SlashModInfo::Load(const TiXmlElement& element)
{
    // Must run first, as the fallback below needs the item colour it reads.
    ItemInfo::Load(element);
    m_colours.clear();
    m_colourMode = 0;
    if (const TiXmlElement* settings = element.FirstChildElement("slashModInfo"))
        LoadBladeSettings(*settings);
    // After Load there is at least one colour, with or without a "slashModInfo" element.
    if (m_colours.empty())
        m_colours.push_back(m_colour);
}

void SlashModInfo::LoadBladeSettings(const TiXmlElement& element)
{
    ReadFloatAttribute(element, "speed", m_speed);
    m_colourMode = static_cast<std::int32_t>(ParseBladeColourMode(element.Attribute("type")));
    m_particles = TextOf(element.Attribute("particles"));
    m_releaseParticles = TextOf(element.Attribute("release_particles"));
    m_contactParticles = TextOf(element.Attribute("contact_particles"));
    m_slashFlash = IsTrueAttribute(element, "slash_flash");
    m_particlesDirectional = IsTrueAttribute(element, "particles_directional");
    m_flipForUpsideDown = IsTrueAttribute(element, "flipForUpsideDown");
    // This is the trail's texture, apart from the item's own m_texture. "abc" becomes "abc.tex"; a
    // missing or empty name leaves the member unchanged instead of making it ".tex".
    if (const char* texture = element.Attribute("texture"); texture != nullptr && *texture != '\0')
        m_trailTexture = std::string(texture) + ".tex";

    if (const TiXmlElement* scales = element.FirstChildElement("scales")) {
        ReadFloatAttribute(*scales, "start_thickness", m_startThickness);
        ReadFloatAttribute(*scales, "end_thickness", m_endThickness);
        ReadFloatAttribute(*scales, "length", m_length);
        ReadFloatAttribute(*scales, "point_scale", m_pointScale);
        ReadFloatAttribute(*scales, "UV_length", m_uvLength);
    }
    for (const TiXmlElement* colour = element.FirstChildElement("colour"); colour;
         colour = colour->NextSiblingElement("colour")) {
        Colour entry;  // opaque black
        ParseColour(colour->GetText(), entry);
        // The order of the elements is the order of the colours, and no limit applies until Equip.
        m_colours.push_back(entry);
    }
    const TiXmlElement* swipe = element.FirstChildElement("swipeSounds");
    m_swipeSounds.Load(swipe);
    // The loop is described in the same element as the swipe sounds. Its Load takes a reference,
    // so the element must be there, while the sets are given the pointer even when it is null.
    if (swipe != nullptr)
        m_loopSound.Load(*swipe);
    m_impactSounds.Load(element.FirstChildElement("impactSounds"));
    m_comboSounds.Load(element.FirstChildElement("comboSounds"));
}

void SlashModInfo::UpdateSounds(float dt)
{
    m_swipeSounds.UpdateRepeat(dt);
    m_impactSounds.UpdateRepeat(dt);
    m_comboSounds.UpdateRepeat(dt);
    m_loopSound.Update(dt);
}
