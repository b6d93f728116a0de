/*
 * Loads powers from XML, clones them for play and runs their modifiers together with an optional
 * effect. The modifiers carry the clocks: on each update the power's time left is the longest
 * among those still running, and the effect and the bar are driven from it. Update returns true
 * when the power is over, and StopModifiers ends the modifiers and the effect. A bought power
 * stays between runs, and Rearm gives it fresh modifiers while counting down its games.
 */
#include "game/play/powerups/PowerUp.h"

#include "engine/core/NameHash.h"
#include "game/play/modifiers/ModifierFactory.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/services/PlayServices.h"
#include "game/shared/DataProblemLog.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/XmlAttributeReaders.h"
#include "game/ui/controls/ControlKind.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cstring>
#include <tinyxml.h>

namespace {

void ReadTextureName(const TiXmlElement& element, const char* name, NamedTexture& texture, const char* fallback)
{
    const char* value = AttributeText(element, name);
    // The extension is added to the fallback as well, so the data has to name textures without it.
    texture.SetName((std::string(value != nullptr ? value : fallback) + ".tex").c_str());
}

Brimsel::SmartPtr<Brimsel::Texture> LoadNamed(const TiXmlElement& element, const char* name)
{
    const char* value = AttributeText(element, name);
    return value != nullptr ? LoadTextureByName(value) : Brimsel::SmartPtr<Brimsel::Texture>();
}

}  // namespace

void PurchaseInfo::Load(const TiXmlElement& element)
{
    ReadIntAttribute(element, "games", games);
    ReadIntAttribute(element, "cost", cost);
    // An element without text yields null from GetText, and the description then stays as it was.
    if (const TiXmlElement* text = element.FirstChildElement("description"); text && text->GetText())
        description = text->GetText();
    const char* titleText = AttributeText(element, "title");
    if (titleText != nullptr && titleText[0] != '\0')
        title = titleText;
    ReadTextureName(element, "texture", texture, "arcade_item_01_buy");
    ReadTextureName(element, "selectedTexture", selectedTexture, "arcade_item_01_selected");
    ReadTextureName(element, "usedTexture", usedTexture, "arcade_item_01_used");
    gamesLeft = games;
}

void PurchaseInfo::PreloadTextures()
{
    texture.Load();
    selectedTexture.Load();
    usedTexture.Load();
}

void PowerUp::Load(const TiXmlElement& element)
{
    const char* name = AttributeText(element, "name");
    m_name = name != nullptr ? name : "";
    m_nameHash = HashNameLower(m_name.c_str());
    m_single = IsTrueAttribute(element, "single");
    m_automatic = IsTrueAttribute(element, "automatic");
    ParseColour(AttributeText(element, "colour"), m_colour);
    m_barTexture = LoadNamed(element, "bar");
    m_popupTexture = LoadNamed(element, "popup");
    m_totalTime = 0.0f;

    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* kind = child->Value();
        if (std::strcmp(kind, "purchase_info") == 0) {
            m_purchase = std::make_unique<PurchaseInfo>();
            m_purchase->Load(*child);
            // A purchasable power is single even if its attribute says otherwise.
            m_single = true;
        } else if (std::strcmp(kind, "effect") == 0) {
            // The first effect wins; further ones are ignored without a message.
            if (m_effect)
                continue;
            m_effect = std::make_unique<PowerEffect>();
            m_effect->m_owner = this;
            m_effect->Load(*child);
        } else if (std::unique_ptr<GameModifier> modifier = CreateModifier(kind)) {
            modifier->LoadCommon(*child);
            m_totalTime = std::max(m_totalTime, modifier->m_length);
            m_modifiers.push_back(std::move(modifier));
        } else {
            LogDataProblem("power-ups", "power \"%s\": unknown element <%s> skipped", m_name.c_str(), kind);
        }
    }
    // This needs a second pass, because the longest length is known only after all children are
    // read. With lengths 10, 9.95 and 5, only the last is taken off the power's time.
    for (std::unique_ptr<GameModifier>& modifier : m_modifiers) {
        if (modifier->m_length < m_totalTime - 0.1f)
            modifier->m_followsPowerTime = false;
    }
}

// Makes an independent copy with its own modifiers, effect and purchase record, so running it
// leaves the definition untouched. Times and bar start from their defaults.
std::unique_ptr<PowerUp> PowerUp::Clone(const PowerUp& definition)
{
    auto power = std::make_unique<PowerUp>();
    power->m_nameHash = definition.m_nameHash;
    power->m_name = definition.m_name;
    power->m_single = definition.m_single;
    power->m_automatic = definition.m_automatic;
    power->m_colour = definition.m_colour;
    power->m_totalTime = definition.m_totalTime;
    power->m_barTexture = definition.m_barTexture;
    power->m_popupTexture = definition.m_popupTexture;
    if (definition.m_effect) {
        power->m_effect = std::make_unique<PowerEffect>(*definition.m_effect);
        // The copied effect still carries the owner of the definition and has to be pointed at the
        // new power; the same goes for each modifier below.
        power->m_effect->m_owner = power.get();
    }
    for (const std::unique_ptr<GameModifier>& modifier : definition.m_modifiers) {
        std::unique_ptr<GameModifier> copy = modifier->Clone();
        copy->m_owner = power.get();
        power->m_modifiers.push_back(std::move(copy));
    }
    if (definition.m_purchase)
        power->m_purchase = std::make_unique<PurchaseInfo>(*definition.m_purchase);
    return power;
}

// A restart skips the popup and the payment, so the player is not charged twice. Modifiers still
// waiting are not started here.
void PowerUp::Start(bool startEffect, bool restart, const Vector3& position, const float* time)
{
    if (!restart) {
        if (m_popupTexture) {
            PopupService& popups = GetPopupService();
            if (MissControl* popup = popups.AcquirePopup()) {
                popups.ShowPopupAt(popup, position, 0, m_popupTexture);
                popups.SetLayerMask(popup, LayerBit(HUDLayer::LAYER_OVERLAY));
            }
        }
        if (m_purchase) {
            g_globals.coins -= m_purchase->cost;
            // A negative cost is a gift and also counts as earned: -50 adds 50 to both coins and
            // coinsTotal. A normal price lowers coins alone.
            if (m_purchase->cost < 0)
                g_globals.coinsTotal -= m_purchase->cost;
        }
    }
    for (std::unique_ptr<GameModifier>& modifier : m_modifiers) {
        if (!modifier->m_waiting)
            modifier->Start(restart, time);
    }
    if (startEffect && m_effect)
        m_effect->Start();
}

bool PowerUp::Update(float dt)
{
    // Rebuilt from zero on every update, so it falls back to 0 once no modifier is left.
    m_timeLeft = 0.0f;
    int running = 0;
    for (std::size_t i = 0; i < m_modifiers.size();) {
        GameModifier& modifier = *m_modifiers[i];
        if (modifier.Update(dt)) {
            // A finished modifier is stopped before it is destroyed, and the index stays put
            // because the next one has moved into its place.
            modifier.Stop();
            m_modifiers.erase(m_modifiers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (modifier.m_time > m_timeLeft) {
            m_timeLeft = modifier.m_time;
            // The total grows if a modifier's time was extended beyond it, which keeps the time
            // left from exceeding the total.
            m_totalTime = std::max(m_totalTime, m_timeLeft);
        }
        ++running;
        ++i;
    }
    if (m_effect)
        m_effect->Update(dt, m_timeLeft, m_totalTime);
    if (m_timeLeft > 0.0f)
        m_barAlpha = std::min(m_barAlpha + 4.0f * dt, 1.0f);
    // A bought power is kept while idle: it ends only when gamesLeft has dropped below 0 and
    // nothing runs, so 0 still keeps it.
    if (IsBought())
        return m_purchase->gamesLeft < 0 && running == 0;
    if (running > 0)
        return false;
    // Other powers stay until the bar has faded, at 12 per second against 4 for its appearance.
    if (m_barAlpha <= 0.0f)
        return true;
    m_barAlpha = std::max(m_barAlpha - 12.0f * dt, 0.0f);
    return false;
}

// Needs m_timeLeft to be set already. The elapsed time is applied to the effect as one big step,
// which carries its transitions forward; with a total of 10 and 9.9 left the bar comes back at
// 0.4.
void PowerUp::RestoreTimes(float totalTime)
{
    m_totalTime = totalTime;
    m_barAlpha = std::min((totalTime - m_timeLeft) * 4.0f, 1.0f);
    if (m_effect)
        m_effect->Update(totalTime - m_timeLeft, m_timeLeft, totalTime);
}

void PowerUp::StopModifiers(bool all)
{
    // Stopping may reach back into this power (the score filter): take the
    // list out first.
    std::vector<std::unique_ptr<GameModifier>> modifiers = std::move(m_modifiers);
    m_modifiers.clear();
    for (std::unique_ptr<GameModifier>& modifier : modifiers) {
        // Waiting modifiers are dropped without a Stop unless all is set.
        if (!modifier->m_waiting || all)
            modifier->Stop();
    }
    modifiers.clear();
    if (m_effect) {
        // Comes before the reset, since Stop hands the pictures over using this power's times and
        // withheld points.
        m_effect->Stop();
        m_effect.reset();
    }
}

// Replaces the modifiers with new clones from the definition and does not go through Start, so no
// coins are taken. With an unknown name the power is left without modifiers, yet a game is still
// counted off.
void PowerUp::Rearm()
{
    StopModifiers(true);
    if (const PowerUp* definition = PowerUpManager::GetInstance().FindDefinition(m_nameHash)) {
        for (const std::unique_ptr<GameModifier>& modifier : definition->m_modifiers) {
            std::unique_ptr<GameModifier> copy = modifier->Clone();
            copy->m_owner = this;
            m_modifiers.push_back(std::move(copy));
        }
        for (std::unique_ptr<GameModifier>& modifier : m_modifiers) {
            if (!modifier->m_waiting)
                modifier->Start(false, nullptr);
        }
    }
    if (m_purchase)
        --m_purchase->gamesLeft;
}

float PowerUp::GetLongestLength() const
{
    // The result is -1 when there are no modifiers, which sets that case apart from a length of 0.
    float longest = -1.0f;
    for (const std::unique_ptr<GameModifier>& modifier : m_modifiers)
        longest = std::max(longest, modifier->m_length);
    return longest;
}

void PowerUp::DrawBar() const
{
    if (m_barAlpha <= 0.0f || !m_barTexture)
        return;
    const float width = TextureWidth(m_barTexture);
    const float height = TextureHeight(m_barTexture);
    const float presence = g_globals.controlList != nullptr ? g_globals.controlList->m_hudPresence : 1.0f;
    // Squared so the bar eases into place as it appears. For a height of 64 the offset from
    // mid-screen goes from 17 at k = 1 to -15 at k = 0, half the height in all.
    const float k = (1.0f - presence * m_barAlpha) * (1.0f - presence * m_barAlpha);
    const Vector3 at = {m_barX, GetVirtualScreenHeight() / 2.0f + (k - 0.5f) * height / 2.0f + 1.0f, 0.0f};
    // The unit quad spans the texture's size.
    DrawTexturedQuad(m_barTexture, {width, height, 1.0f}, 0.0f, at, 0xFFFFFFFFu);
}
