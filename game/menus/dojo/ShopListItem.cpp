/*
 * Draws and animates one row of the shop's scrolling list. SetItem ties the row to an item and
 * builds its text; SetPosition, besides moving the row, advances its glow, badges and shake by one
 * frame; Render then draws from those values. Rows share state through ShopScreen's statics, so
 * they have to be drawn from first to last: the first restarts the section tracking and drives the
 * common bob, and the last adds the closing divider and the shading. The selected row also draws
 * its text in the dialog panel.
 */
#include "game/menus/dojo/ShopListItem.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/progress/items/ItemInfo.h"
#include "game/progress/items/ItemKind.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/text/NumberFormat.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/widgets/ScrollingMenu.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kJapanese = 12;
constexpr int kAlignFlags = 14;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kLockedRow = 0xFFC8C8C8u;
constexpr std::uint32_t kShadow = 0x40000000u;
// Has no alpha of its own, so it is used only through WithAlpha.
constexpr std::uint32_t kBrown = 0x00745D3Bu;
constexpr std::uint32_t kGreen = 0xFFA0DC00u;
constexpr std::uint32_t kRed = 0xFFBD0000u;

// Steps towards the target without passing it: 0.95 with a step of 0.08 towards 1 gives 1.
float Approach(float value, float target, float step)
{
    return std::clamp(value < target ? std::min(value + step, target) : std::max(value - step, target), 0.0f, 1.0f);
}

std::uint32_t WithAlpha(std::uint32_t rgb, int alpha)
{
    return (rgb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}

void Text(const std::string& text, float x, float y, std::uint32_t argb, float size, int flags, float wrap = 0.0f)
{
    if (Brimsel::BitmapFont* font = g_globals.mainFont)
        font->DrawText(Utf8Iterator(text.c_str()), Vector3{x, y, 0.0f}, argb, size, flags, wrap, 0.0f, nullptr, 0.0f);
}

// Compares addresses, so the item has to be the manager's own object and not a copy.
bool IsEquipped(const ItemInfo& item) { return ItemManager::GetInstance().GetEquipped(item.m_kind) == &item; }

}  // namespace

ShopListItem::~ShopListItem() { m_icon.Reset(); }

// Picks one of three texts: an item costing less than 1 shows its description, one with a stat its
// progress, the rest the plain requirement. Without a save the stat counts as 0.
std::string ShopListItem::RowTextOf(const ItemInfo& item, const SaveData* save)
{
    std::string text;
    if (item.m_cost < 1) {
        text = item.m_description;
    } else if (!item.m_totalStat.empty()) {
        long long count = save != nullptr ? save->GetStat(HashNameLower(item.m_totalStat.c_str())) : 0;
        // Turns progress into what remains, never below zero: from 50, a count of 49 leaves 1,
        // which picks the singular text if there is one, and 60 leaves 0.
        if (item.m_countDownFrom > 0)
            count = std::max<long long>(item.m_countDownFrom - count, 0);
        // The text comes from the data and the tables, so it is a format only
        // for its one number.
        text = !item.m_singularText.empty() && count == 1 ? item.m_singularText
                                                          : FormatNumberText(item.m_requirementText.c_str(), count);
    } else {
        text = item.m_requirementText;
    }
    return CutAtUtf8Boundary(std::move(text), kMaxRowTextBytes);
}

// The item must not be null and must outlive its use by the row, which keeps the pointer and reads
// it when moved and drawn.
void ShopListItem::SetItem(ItemInfo* item, ShopScreen* shop)
{
    m_owner = shop;
    m_item = item;
    m_height = kRowHeight;
    m_width = ShopScreen::ListWidth();
    m_textOffset = Vector3{60.0f, 13.0f, 0.0f};
    // Badges that already apply are set to 1 further down, so they stand at full size at once
    // instead of growing in.
    m_newBadge = m_equippedBadge = m_shakeTimer = m_selectGlow = 0.0f;
    if (!item->m_texture.empty()) {
        const std::string file = (item->m_kind == kBackgroundKind ? "item_" : "") + item->m_texture + ".tex";
        m_icon = LoadLocalisedTexture(file.c_str());
    }
    // Built once, so a stat that changes later shows only after another SetItem.
    m_rowText = RowTextOf(*item, g_globals.saveData);
    ShopScreen::s_kindLabels[kBladeKind] = LookupString(189);
    ShopScreen::s_kindLabels[kBackgroundKind] = LookupString(188);
    if (IsEquipped(*item))
        m_equippedBadge = 1.0f;
    if (!item->m_seen)
        m_newBadge = 1.0f;
}

void ShopListItem::SetPosition(Vector3 position)
{
    const float dt = g_globals.frameTime;
    // The bob belongs to all rows, so one row alone advances it; otherwise its speed would grow
    // with the list's length.
    if (m_isFirst) {
        ShopScreen::s_rowBob = std::fabs(6.0f * SinAngle16(static_cast<std::uint16_t>(ShopScreen::s_rowBobAngle)));
        // About one turn a second, wrapped to 16 bits; the absolute sine makes that two bounces of
        // up to 6 units.
        ShopScreen::s_rowBobAngle = (ShopScreen::s_rowBobAngle + static_cast<int>(65520.0f * dt)) & 0xFFFF;
    }
    m_position = position;
    if (m_icon) {
        m_iconPosition = Vector3{position.x + m_textOffset.x + 35.2f, position.y, position.z};
        if (m_shakeTimer > 0.0f) {
            m_shakeTimer -= dt;
            // Each call draws a new offset of up to 2.5 units either way and adds it to the
            // resting place, so the icon shakes without drifting.
            const float rx = GlobalRandom.NextFloat(1.0f);
            const float ry = GlobalRandom.NextFloat(1.0f);
            m_iconPosition.x += 5.0f * rx - 2.5f;
            m_iconPosition.y += 5.0f * ry - 2.5f;
        }
    }
    // A full fade takes 0.2 seconds.
    const float step = 5.0f * dt;
    m_selectGlow = Approach(m_selectGlow, m_owner && m_owner->m_selectedRow == this ? 1.0f : 0.0f, step);
    if (m_item) {
        m_newBadge = Approach(m_newBadge, m_item->m_seen ? 0.0f : 1.0f, step);
        m_equippedBadge = Approach(m_equippedBadge, IsEquipped(*m_item) ? 1.0f : 0.0f, step);
    }
}

void ShopListItem::Render()
{
    if (!m_item)
        return;
    if (!m_visible) {
        // The shading belongs to the list, wherever its last row is.
        if (m_isLast)
            RenderShading();
        return;
    }
    // Forgets the last kind of the previous frame, so the first row opens a section again.
    if (m_isFirst)
        ShopScreen::s_lastRowKind = -1;
    const bool locked = m_item->IsLocked();
    const std::uint32_t rowColour = locked ? kLockedRow : kWhite;
    const Vector3 p{m_position.x + m_textOffset.x, m_position.y + m_textOffset.y, 0.0f};

    float size = 25.0f;
    if (g_globals.language == kJapanese) {
        size = 20.0f;
        const float width = g_globals.mainFont
            ? g_globals.mainFont->MeasureWidth(Utf8Iterator(m_item->m_title.c_str())) * size * 0.66f
            : 0.0f;
        // Shrinks a long title to fit 175 units: a width of 250 gives 175 / 250 * 20 = 14.
        if (width > 175.0f)
            size = std::trunc(175.0f / width * 20.0f);
    }
    Text(m_item->m_title, p.x + 4.0f, p.y - 4.0f, kShadow, size, kAlignFlags);
    Text(m_item->m_title, p.x, p.y, rowColour, size, kAlignFlags);

    const int kind = std::clamp(m_item->m_kind, 0, kItemKindCount - 1);
    const std::string& label = ShopScreen::s_kindLabels[static_cast<std::size_t>(kind)];
    const float labelSize = g_globals.language == kJapanese ? size / 25.0f * 10.56f : 13.2f;
    const float labelY = p.y - 26.0f;
    Text(label, p.x + 4.0f, labelY - 4.0f, kShadow, labelSize, kAlignFlags);
    Text(label, p.x, labelY, rowColour, labelSize, kAlignFlags);
    const float labelWidth = ShopScreen::KindLabelWidth(kind, labelSize);

    if (m_newBadge > 0.0f) {
        // Squared so that the badge starts growing slowly: half way through it has a quarter of
        // its size.
        const float s = m_newBadge * m_newBadge;
        DrawTexturedQuad(ShopScreen::s_newItemSmallTexture, Vector3{65.0f * s, 33.0f * s, 1.0f}, 0.0f,
                         Vector3{p.x + 62.0f, labelY + 2.0f + ShopScreen::s_rowBob, 0.0f}, kWhite);
    }
    if (m_equippedBadge > 0.0f) {
        const float s = m_equippedBadge * m_equippedBadge;
        DrawTexturedQuad(ShopScreen::s_selectedSmallTexture, Vector3{65.0f * s, 33.0f * s, 1.0f}, 0.0f,
                         Vector3{p.x - labelWidth - 32.0f, labelY + 2.0f, 0.0f}, kWhite);
    }
    if (m_icon)
        DrawTexturedQuad(locked ? ShopScreen::s_lockedStrokeTexture : m_icon, Vector3{64.0f, 64.0f, 1.0f}, 0.0f,
                         m_iconPosition, kWhite);

    const Vector3 dividerAt{m_position.x + m_width * 0.5f, m_position.y + m_height * 0.5f, 0.0f};
    const bool newSection = m_item->m_kind != ShopScreen::s_lastRowKind;
    // Updated after the comparison, ready for the next row's.
    ShopScreen::s_lastRowKind = m_item->m_kind;
    DrawTexturedQuad(ShopScreen::s_dividerTexture, Vector3{257.0f, 17.0f, 1.0f}, 0.0f, dividerAt,
                     newSection ? 0xFF808080u : WithAlpha(kWhite, 200));
    if (m_isLast)
        DrawTexturedQuad(ShopScreen::s_dividerTexture, Vector3{257.0f, 17.0f, 1.0f}, 0.0f,
                         Vector3{dividerAt.x, dividerAt.y - m_height, 0.0f}, 0xFF808080u);

    // Any row still glowing draws its text, so the old selection fades out while the new one fades
    // in.
    if (m_owner)
        RenderDialogText(m_owner->PanelX());

    // Comes last so that the shading lies over the rows drawn before it.
    if (m_isLast)
        RenderShading();
}

void ShopListItem::RenderShading() const
{
    const float H = GetVirtualScreenHeight();
    // With a height of 320 the band is 129 high and the two centres lie at 100.5 and -100.5, which
    // leaves 72 units clear in the middle of the list.
    const float band = H * 0.5f - 31.0f;
    const float x = (m_menu ? m_menu->m_position.x : 0.0f) - 2.0f;
    for (float y : {H * 0.5f - band * 0.5f + 5.0f, band * 0.5f - H * 0.5f - 5.0f})
        DrawTexturedQuad(ShopScreen::s_loadingTexture, Vector3{ShopScreen::ListWidth(), band, 1.0f}, 0.0f,
                         Vector3{x, y, 0.0f}, 0x80000000u);
}

void ShopListItem::RenderDialogText(float x0) const
{
    // The glow doubles as opacity; at 0 nothing is drawn, and the font check covers the measuring
    // below.
    const int alpha = std::clamp(static_cast<int>(m_selectGlow * 255.0f), 0, 255);
    if (alpha <= 0 || !m_item || !g_globals.mainFont)
        return;
    const bool locked = m_item->IsLocked();
    const int condition = m_item->m_showCondition;
    const bool statusLine = locked && (condition == 1 || condition == 2);
    float size = 11.88f;
    if (statusLine && condition == 2)
        size *= 0.9f;
    const Utf8Iterator text(m_rowText.c_str());
    // Shrinks the text in quarter steps until it fits 82.5 units at a wrap of 160; the lower bound
    // of 1 ends the loop for text that never fits.
    while (size > 1.0f && g_globals.mainFont->MeasureHeight(text, size, 160.0f) > 82.5f)
        size -= 0.25f;
    const float left = x0 - 80.0f;
    if (statusLine) {
        bool good = false;
        int id = 0;
        if (condition == 1) {
            good = IsCountdownActive();
            id = good ? 202 : 201;
        } else {
            good = g_globals.saveData != nullptr && g_globals.saveData->HasZenStreakToday();
            id = good ? 194 : 193;
        }
        Text(LookupString(id), left, -20.0f, good ? kGreen : kRed, size * 0.8f, kAlignFlags, 160.0f);
        Text(m_rowText, left, 10.0f, WithAlpha(kWhite, alpha), size * 0.9f, kAlignFlags, 160.0f);
        return;
    }
    Text(m_rowText, left, 0.0f, locked ? WithAlpha(kWhite, alpha) : WithAlpha(kBrown, alpha), size, kAlignFlags,
         160.0f);
}
