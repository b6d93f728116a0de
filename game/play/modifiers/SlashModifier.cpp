/*
 * Applies a power's blade look and slash abilities for as long as it runs. Load gathers the style
 * and the ability bits, Tick sets the bits in the slash power word, and Start applies the look
 * once. A depth counter shared by the modifiers that applied a look tells Stop when the last of
 * them has ended and the normal blade can return.
 */
#include "game/play/modifiers/SlashModifier.h"

#include "game/play/powerups/PowerHudService.h"
#include "game/play/slicing/SlashPower.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

int& BladeOverrideDepth()
{
    static int depth = 0;
    return depth;
}

void SlashModifier::Load(const TiXmlElement& element)
{
    ReadFloatAttribute(element, "speed", m_speed);
    if (const char* type = AttributeText(element, "type"))
        m_colourMode = ParseBladeColourMode(type);
    const char* particles = AttributeText(element, "particles");
    // Held through a shared pointer to a constant string, so a member-wise copy of the modifier
    // shares the text instead of duplicating it.
    if (particles != nullptr && particles[0] != '\0')
        m_particles = std::make_shared<const std::string>(particles);
    const char* texture = AttributeText(element, "texture");
    if (texture != nullptr && texture[0] != '\0')
        m_texture = std::string(texture) + ".tex";

    for (const TiXmlElement* power = element.FirstChildElement("slash_power"); power != nullptr;
         power = power->NextSiblingElement("slash_power"))
        m_slashPowers |= ParseSlashPower(AttributeText(*power, "type"));

    std::vector<Colour> colours;
    for (const TiXmlElement* colour = element.FirstChildElement("colour"); colour != nullptr;
         colour = colour->NextSiblingElement("colour")) {
        Colour value;
        ParseColour(colour->GetText(), value);
        colours.push_back(value);
    }
    // Start applies a look only if there are colours, so a texture or particles without any get
    // plain white. With none of the three, the modifier contributes just its slash powers.
    if (colours.empty() && (!m_texture.empty() || m_particles))
        colours.push_back(Colour(0xFFFFFFFFu));
    // Counted before the vector is moved from below.
    m_colourCount = static_cast<std::int32_t>(colours.size());
    if (!colours.empty())
        m_colours = std::make_shared<const std::vector<Colour>>(std::move(colours));
}

bool SlashModifier::Tick(float /*dt*/)
{
    GetSlashPower() |= m_slashPowers;
    return false;
}

void SlashModifier::Start(bool restart, const float* time)
{
    GameModifier::Start(restart, time);
    // A restart does not raise the depth again, which would leave it above 0 after the single
    // matching Stop.
    if (!m_colours || m_applied)
        return;
    ++BladeOverrideDepth();
    m_applied = true;
    SetBladeStyle(m_colourCount, m_colours->data(), m_colourMode, m_speed, m_particles ? m_particles->c_str() : nullptr,
                  m_texture.empty() ? nullptr : m_texture.c_str(), false, nullptr, nullptr);
}

void SlashModifier::Stop()
{
    if (!m_applied)
        return;
    // With two looks applied the depth is 2: the first Stop lowers it to 1 and leaves the blade
    // alone, the second reaches 0 and restores it.
    if (--BladeOverrideDepth() > 0)
        return;
    // The last blade look of a power is gone: the player's own blade returns.
    if (!GetPowerHudService().ReequipBlade()) {
        // Used when no blade could be re-equipped: style and shape go back to fixed defaults.
        ResetBladeStyle();
        SetBladeShape(false, false, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    }
}
