/*
 * Sets off an exploding ring for a fruit that is hit while the modifier runs. Load turns the
 * durations in the power file into moments counted from a ring's birth, and OnFruitHit passes them
 * to a new FruitSplosion on the control list. From there the ring runs by itself and keeps no link
 * to the modifier, so stopping the modifier ends new rings but not those already growing.
 */
#include "game/play/modifiers/ExplodyFruitModifier.h"

#include "engine/core/NameHash.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitInfo.h"
#include "game/play/modifiers/FruitSplosion.h"
#include "game/play/slicing/Scoring.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/XmlAttributeReaders.h"
#include "game/ui/controls/ControlList.h"

#include <tinyxml.h>

namespace {

FruitHitListener Handler(ExplodyFruitModifier* modifier)
{
    return FruitHitListener::Callee<ExplodyFruitModifier>(modifier, &ExplodyFruitModifier::OnFruitHit).ToDelegate();
}

}  // namespace

ExplodyComboType ParseExplodyComboType(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return ExplodyComboType::None;
    // The two reference hashes are computed on the first call that gets this far and then kept.
    static const std::uint32_t cumulative = HashNameLower("cumulative");
    static const std::uint32_t total = HashNameLower("total");
    const std::uint32_t hash = HashNameLower(text);
    if (hash == cumulative)
        return ExplodyComboType::Cumulative;
    if (hash == total)
        return ExplodyComboType::Total;
    return ExplodyComboType::None;
}

void ExplodyFruitModifier::Load(const TiXmlElement& element)
{
    ReadFloatAttribute(element, "radius", m_radius);
    ReadFloatAttribute(element, "growTime", m_growTime);
    // The end fields serve here as default durations, 0 for waiting and 0.2 for fading, until they
    // are overwritten below. Load therefore expects a modifier with its default values.
    float waitTime = m_waitEnd;
    float fadeTime = m_fadeEnd;
    ReadFloatAttribute(element, "waitTime", waitTime);
    ReadFloatAttribute(element, "fadeTime", fadeTime);
    m_comboType = ParseExplodyComboType(AttributeText(element, "comboType"));
    // With growTime 0.25, waitTime 0.1 and fadeTime 0.3, waiting ends at 0.35 and fading at 0.65.
    m_waitEnd = m_growTime + waitTime;
    m_fadeEnd = m_waitEnd + fadeTime;
}

void ExplodyFruitModifier::Start(bool restart, const float* time)
{
    // Checked before the base Start sets m_time, so a restart with time left does not add a second
    // listener and double the rings.
    if (m_time <= 0.0f)
        GetFruitHitListeners().Add(Handler(this));
    GameModifier::Start(restart, time);
}

void ExplodyFruitModifier::Stop() { GetFruitHitListeners().Remove(Handler(this)); }

void ExplodyFruitModifier::OnFruitHit(Fruit* fruit, int /*points*/, Brimsel::Entity* /*by*/)
{
    const FruitInfo* info = fruit != nullptr ? fruit->Info() : nullptr;
    // Scoreless fruit, and fruit without info, set off no ring.
    if (info == nullptr || info->scoreless || g_globals.controlList == nullptr)
        return;
    g_globals.controlList->Add(new FruitSplosion(fruit, m_radius, m_growTime, m_waitEnd, m_fadeEnd, m_comboType));
}
