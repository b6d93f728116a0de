/*
 * Lays out a slot per power-up from the catalogue's records, which it points to but does not own,
 * and sells the selected one through a sliced fruit. UpdateBuyState turns the selection, coins and
 * owned count into the state that picks the button's label and fruit. Selecting another slot
 * splits the hanging fruit and sets m_buyDropped, which tells OnBuy that this slice is no
 * purchase. Update builds the next button only after OnBuyButtonRemoved has cleared the old one.
 * Init fills the slots and has to come first.
 */
#include "game/menus/dojo/PowerUpShop.h"

#include "engine/text/BitmapFont.h"
#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/MenuFruitMoves.h"
#include "game/menus/dojo/PowerUpCatalogue.h"
#include "game/progress/text/NumberFormat.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>

TextureRef PowerUpShop::s_panelTexture;
TextureRef PowerUpShop::s_buyLabels[3];

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kReadyGreen = 0xFF3C7801u;
constexpr std::uint32_t kGrey = 0xFF808080u;
constexpr std::uint32_t kBrown = 0xFF8B4F22u;
constexpr std::uint32_t kTitleRed = 0xFFD1250Bu;
constexpr std::uint32_t kBodyBrown = 0xFF745D3Bu;

// -2 marks a fruit not looked up yet; what the first lookup returns is kept for the run.
int s_banana = -2;
int s_lockedBanana = -2;

int Fruit(const char* name, int& cached)
{
    if (cached == -2)
        cached = GetDojoLinks().FindFruitIndex(name);
    return cached;
}

void Text(const std::string& text, const Vector3& at, std::uint32_t argb, float size, int flags, float wrap = 0.0f)
{
    if (Brimsel::BitmapFont* font = g_globals.mainFont)
        font->DrawText(Utf8Iterator(text.c_str()), at, argb, size, flags, wrap, 0.0f, nullptr, 0.0f);
}

void DrawNamed(NamedTexture& texture, const Vector3& size, const Vector3& at)
{
    texture.Load();
    if (Brimsel::Texture* picture = texture.GetTexture())
        DrawTexturedQuad(Brimsel::SmartPtr<Brimsel::Texture>(picture), size, 0.0f, at, kWhite);
}

}  // namespace

PowerUpShop::PowerUpShop() { m_persistent = true; }

PowerUpShop::~PowerUpShop() { PowerUpShop::Release(); }

void PowerUpShop::LoadTextures()
{
    s_panelTexture = LoadLocalisedTexture("powerup_shop_panel.tex");
    s_buyLabels[0] = LoadLocalisedTexture("powerup_buy.tex");
    s_buyLabels[1] = LoadLocalisedTexture("powerup_cannot_buy.tex");
    s_buyLabels[2] = LoadLocalisedTexture("powerup_ready.tex");
}

void PowerUpShop::UnloadTextures()
{
    s_panelTexture.Reset();
    for (TextureRef& label : s_buyLabels)
        label.Reset();
}

void PowerUpShop::Init()
{
    m_pulse = 1.0f;
    m_ownedCount = 0;
    m_pulseAngle = 0;
    m_selected = 0;
    m_texture = s_panelTexture;
    m_size = Vector3{TextureWidth(s_panelTexture) * 0.5f, TextureHeight(s_panelTexture) * 0.5f, 0.0f};
    // Only forgets the button, so one from an earlier use must have gone through Release first.
    m_buyButton = nullptr;
    m_buyDropped = false;
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);

    m_powerUps.clear();
    m_slots.clear();
    if (PowerUpCatalogue* catalogue = PowerUpCatalogue::GetInstance()) {
        for (int i = 0; i < catalogue->GetDefinitionCount(); ++i) {
            PowerUpOffer* definition = catalogue->GetDefinition(i);
            if (definition == nullptr)
                continue;
            PowerUpOffer* owned = catalogue->FindOwned(definition->nameHash);
            // An owned power-up is listed by its owned record rather than the definition, so the
            // games left and the owned flag come from there.
            PowerUpOffer* record = owned != nullptr ? owned : definition;
            m_powerUps.push_back(record);
            if (record->owned)
                ++m_ownedCount;
        }
    }
    // The slots spread over 250 units; a lone one sits at the left end.
    const std::size_t n = m_powerUps.size();
    const float W = GetVirtualScreenWidth();
    for (std::size_t i = 0; i < n; ++i) {
        // Three slots get 0, 125 and 250; the test for n also keeps a single slot from dividing by
        // zero.
        const float x = n > 1 ? static_cast<float>(i) * 250.0f / static_cast<float>(n - 1) : 0.0f;
        m_slots.push_back(Vector3{x - 0.4f * W, 24.0f, 1.0f});
    }
    m_buyState = UpdateBuyState();
    FormatHeader();
}

// The coin count is fixed into the text here, so this has to run again after coins are spent, as
// OnBuy does.
void PowerUpShop::FormatHeader() { m_headerText = FormatNumberText("YOU HAVE %i COINS TO USE!", g_globals.coins); }

PowerUpOffer* PowerUpShop::Selected() const
{
    return m_selected >= 0 && m_selected < static_cast<int>(m_powerUps.size())
        ? m_powerUps[static_cast<std::size_t>(m_selected)]
        : nullptr;
}

int PowerUpShop::UpdateBuyState() const
{
    const PowerUpOffer* record = Selected();
    if (record == nullptr)
        return 1;  // nothing to buy
    if (record->owned)
        return 2;
    // A cost equal to the coins can still be paid: 100 with 100 coins gives 0, unless three are
    // owned already.
    return record->cost > g_globals.coins || m_ownedCount > kMaxOwned - 1 ? 1 : 0;
}

void PowerUpShop::Update(float dt)
{
    // Adds 81900 angle units per second of dt, about one and a quarter turns, and the cast wraps
    // the sum. Only the positive half of the sine counts, so the pulse swells to 1.1 and then
    // rests at 1 for half of each turn.
    m_pulseAngle = static_cast<Angle16>(m_pulseAngle + static_cast<int>(dt * 32760.0f * 2.5f));
    m_pulse = 1.0f + 0.1f * std::max(SinAngle16(m_pulseAngle), 0.0f);

    const int before = m_selected;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Vector3& slot = m_slots[i];
        const float target = static_cast<int>(i) == m_selected ? 1.25f : 1.0f;
        // Moves 15% of the gap per update whatever dt is: a newly selected slot goes from 1 to
        // 1.0375 in its first step.
        slot.z += (target - slot.z) * 0.15f;
        const float sx = m_position.x + slot.x;
        const float sy = m_position.y + slot.y;
        // Tests a square of 64 units around the slot. With six slots the centres are only 50
        // apart, so the squares overlap and the later slot wins.
        if (g_globals.pointerPressed && std::fabs(g_globals.pointerX - sx) < 32.0f &&
            std::fabs(g_globals.pointerY - sy) < 32.0f) {
            m_selected = static_cast<int>(i);
            m_buyState = UpdateBuyState();
        }
    }

    const float W = GetVirtualScreenWidth();
    const Vector3 buyAt{m_position.x + 0.335f * W, m_position.y - 6.0f, 0.0f};
    if (m_buyButton) {
        m_buyButton->m_position = buyAt;
        if (m_selected != before && !m_buyDropped) {
            // The hanging fruit falls away; the next one shows the new slot.
            if (MenuEntity* fruit = m_buyButton->m_fruit; fruit && !fruit->IsSplit())
                fruit->SetSplit();
            m_buyButton->m_scatterOnSlice = false;
            m_buyDropped = true;
            return;
        }
    } else if (!m_buyDropped) {
        BuildBuyButton();
    }
}

void PowerUpShop::BuildBuyButton()
{
    const float W = GetVirtualScreenWidth();
    const int fruit = m_buyState == 0 ? Fruit("banana", s_banana) : Fruit("banana_locked", s_lockedBanana);
    auto* button = new MenuButton(s_buyLabels[std::clamp(m_buyState, 0, 2)],
                                  Vector3{m_position.x + 0.335f * W, m_position.y - 6.0f, 0.0f},
                                  ButtonDelegate::Callee<PowerUpShop>(this, &PowerUpShop::OnBuy).ToDelegate(), fruit,
                                  Vector3{}, ButtonDelegate());
    button->Init();
    button->m_onRemoved =
        ControlRemovedDelegate::Callee<PowerUpShop>(this, &PowerUpShop::OnBuyButtonRemoved).ToDelegate();
    button->m_scatterOnSlice = false;
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    if (MenuEntity* entity = button->m_fruit) {
        Vector3& scale = entity->Scale();
        scale = Vector3{scale.x * 0.85f, scale.y * 0.85f, scale.z * 0.85f};
        entity->InitHalfSpin(true, Vector3{0.0f, 1.0f, 0.0f});
    }
    m_buyButton = button;
}

void PowerUpShop::OnBuy()
{
    if (m_buyDropped) {
        if (m_buyButton)
            LetHalvesFallInPlace(m_buyButton->m_fruit);
        return;
    }
    // Slicing a locked fruit buys nothing; once its button is removed, Update hangs another.
    if (m_buyState != 0)
        return;
    PowerUpCatalogue* catalogue = PowerUpCatalogue::GetInstance();
    PowerUpOffer* record = Selected();
    if (catalogue == nullptr || record == nullptr)
        return;
    // The record must stay valid through this call, as its hash is read again for the lookup.
    catalogue->Activate(record->nameHash);
    if (PowerUpOffer* owned = catalogue->FindOwned(record->nameHash)) {
        // Swaps the definition for the owned record, so Render shows its charge. If the lookup
        // finds nothing, the list, count and state stay as they were.
        m_powerUps[static_cast<std::size_t>(m_selected)] = owned;
        ++m_ownedCount;
        m_buyState = 2;
    }
    FormatHeader();
}

void PowerUpShop::OnBuyButtonRemoved(HUDControl* control)
{
    if (control != m_buyButton)
        return;
    // Must come before the pointer is cleared, since the halves are reached through the button.
    if (m_buyDropped)
        SendHalvesBelowScreen(m_buyButton->m_ownedEntity);
    // Clearing both lets the next Update build a button for the current state.
    m_buyButton = nullptr;
    m_buyDropped = false;
}

void PowerUpShop::Release()
{
    if (!m_buyButton)
        return;
    MenuButton* button = m_buyButton;
    m_buyButton = nullptr;
    if (MenuEntity* fruit = button->m_ownedEntity)
        fruit->Position().y = -GetVirtualScreenWidth();
    button->m_persistent = true;
    // Emptied before the list lets go of the button, so the removal cannot call back into a panel
    // that may be in its destructor.
    button->m_onRemoved = ControlRemovedDelegate();
    if (g_globals.controlList)
        g_globals.controlList->Remove(button);
    delete button;
}

void PowerUpShop::Render(const Vector3&)
{
    DrawTexturedQuad(m_texture, m_size, 0.0f, m_position, kWhite);
    Text(m_headerText, Vector3{m_position.x, m_position.y + 75.0f, 0.0f}, kWhite, 20.0f, 3);
    const float W = GetVirtualScreenWidth();
    for (std::size_t i = 0; i < m_slots.size() && i < m_powerUps.size(); ++i) {
        PowerUpOffer* record = m_powerUps[i];
        if (!record->purchasable)
            continue;
        const float s = m_slots[i].z;
        float size = 64.0f * s;
        // Only an enlarged slot pulses. Fully grown at 1.25 with the pulse at 1.1, the factor is
        // 0.25 / 0.3 * 0.1 + 1, about 1.083, so 80 units become about 87.
        if (s > 1.0f)
            size *= (s - 1.0f) / 0.3f * (m_pulse - 1.0f) + 1.0f;
        const Vector3 at{m_position.x + m_slots[i].x, m_position.y + m_slots[i].y, 0.0f};
        std::string label = FormatNumberText("%i", record->cost);
        std::uint32_t colour = kBrown;
        if (record->owned) {
            DrawNamed(record->usedTexture, Vector3{size, size, 1.0f}, at);
            // The charge left, as a strip of the selected picture.
            const float fill =
                0.125f + 0.75f * static_cast<float>(record->gamesLeft) / static_cast<float>(std::max(record->games, 1));
            // The fill runs from 0.125 with no games left to 0.875 with all of them; 2 of 4 gives
            // 0.5. The max keeps a record with 0 games from dividing by zero.
            record->selectedTexture.Load();
            // The strip moves left by half the missing width to keep its left edge on the slot's:
            // at size 64 and fill 0.5 it is 32 wide and shifted by 16.
            if (Brimsel::Texture* bar = record->selectedTexture.GetTexture())
                DrawTexturedQuad(Brimsel::SmartPtr<Brimsel::Texture>(bar), Vector3{size * fill, size, 1.0f}, 0.0f,
                                 Vector3{at.x - size * (1.0f - fill) * 0.5f, at.y, 0.0f}, kWhite, 0.0f, fill);
            label = "READY";
            colour = kReadyGreen;
        } else if (record->cost > g_globals.coins || m_ownedCount > kMaxOwned - 1) {
            // The test for this branch is the one in UpdateBuyState; the two must agree, or a
            // slot's look would contradict its button.
            DrawNamed(record->usedTexture, Vector3{size, size, 1.0f}, at);
            colour = kGrey;
        } else {
            DrawNamed(record->buyTexture, Vector3{size, size, 1.0f}, at);
        }
        Text(label, Vector3{at.x, at.y - s * 32.0f, 0.0f}, colour, 17.0f, 3);
        if (static_cast<int>(i) == m_selected) {
            // The left edge of the first slot at scale 1, so the texts line up with the row.
            const float left = m_position.x - 0.4f * W - 32.0f;
            Text(record->title, Vector3{left, m_position.y - 30.0f, 0.0f}, kTitleRed, 16.0f, 15, 319.0f);
            Text(record->description, Vector3{left, m_position.y - 54.0f, 0.0f}, kBodyBrown, 16.0f, 15, 319.0f);
        }
    }
}
