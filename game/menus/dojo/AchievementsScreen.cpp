/*
 * Lists the achievements in a scrolling menu beside a detail panel and slides the two in from
 * opposite sides. Init adds up the points and makes the rows; Update polls the menu for the
 * selected row, moves the list and remembers its scroll; Render draws the panel. Rows draw
 * themselves and, when current, their description on the panel, asking the screen for the lock
 * state and the text's place. m_slide sets the positions of list and panel, so the parts move
 * together. Textures and scroll are static and outlast a visit.
 */
#include "game/menus/dojo/AchievementsScreen.h"

#include "engine/core/GameRandom.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/widgets/ScrollingMenu.h"

#include <algorithm>
#include <array>
#include <cstdio>

// Init turns any positive value into 0, so this starting 1 opens the list at its top on the first
// visit.
float AchievementsScreen::s_savedScroll = 1.0f;
float AchievementsScreen::s_lockDim = 0.0f;
int AchievementsScreen::s_selectionPollCounter = 0;
// Shared by the rows: each compares its type with that of the row drawn before it.
int AchievementListItem::s_lastDrawnType = -1;

namespace {

// The order must match kTextureNames, since LoadTextures pairs the two by index.
enum TextureSlot : std::size_t {
    kLoading,
    kDividers,
    kDialogBox,
    kScoreBox,
    kLocked,
    kSelectItem,
    kSelected,
    kSelectedSmall,
    kLockedStroke,
    kNewItemSmall,
    kBackground,
    kTextureCount,
};

constexpr std::array<const char*, kTextureCount> kTextureNames = {
    "loading.tex",  "scratch_deviders.tex", "dialog_box_shop.tex", "scorebox.tex",     "locked.tex",  "select_item.tex",
    "selected.tex", "selected_sml.tex",     "locked_stroke.tex",   "new_item_sml.tex", "BG_store.tex"};

std::array<TextureRef, kTextureCount> s_textures;
bool s_loaded = false;
const char* s_caption = nullptr;

constexpr std::uint32_t kBrown = 0xFF745D3Bu;

float ListWidth() { return AchievementsScreen::kListFraction * GetVirtualScreenWidth(); }
float PanelWidth() { return GetVirtualScreenWidth() - ListWidth(); }
// The origin is the middle of the screen, so the panel's centre lies half its width in from the
// right edge. On a screen 480 wide, a panel of 200 is centred at 240 - 100 = 140.
float PanelCentre() { return GetVirtualScreenWidth() * 0.5f - PanelWidth() * 0.5f; }

void DrawText(const char* text, const Vector3& at, std::uint32_t argb, float scale, int flags, float wrap = 0.0f)
{
    if (g_globals.mainFont && text)
        g_globals.mainFont->DrawTextEx(Utf8Iterator(text), at, Colour(argb), scale, flags, 1.0f, nullptr, 0.0f, wrap,
                                       0.0f);
}

}  // namespace

AchievementListItem::~AchievementListItem() { m_icon.Reset(); }

// The row keeps both pointers, so the achievement and the screen must outlive it. The icon and the
// secret text are settled here once, while Render asks for the lock state at each draw.
void AchievementListItem::Setup(const Achievement* achievement, AchievementsScreen* screen)
{
    m_highlight = 0.0f;
    m_height = 62.0f;
    m_width = ListWidth();
    m_achievement = achievement;
    m_screen = screen;
    m_description = achievement->m_description;
    m_textOffset = Vector3{60.0f, 13.0f, 0.0f};
    m_icon = achievement->m_texture;
    if (screen->IsLocked(achievement)) {
        m_icon = AchievementsScreen::LockedIcon();
        if (achievement->m_secret == 1)
            m_description = "Secret!";
    }
}

// Doubles as the row's clock: each call moves the shake and the highlight on by one frame time, so
// a second call in the same frame would speed both up.
void AchievementListItem::SetPosition(Vector3 position)
{
    m_position = position;
    const float dt = g_globals.frameTime;
    if (m_icon) {
        // Rebuilt from the row's position before the shake is added, so the random offsets do not
        // pile up and the icon comes to rest in place.
        m_iconPosition = Vector3{position.x + m_textOffset.x + 35.2f, position.y, position.z};
        if (m_shakeTime > 0.0f) {
            m_shakeTime -= dt;
            // Subtracting 2.5 from a value of up to 5 centres the shake on the resting place, at
            // most 2.5 to either side.
            const float a = GlobalRandom.NextFloat(5.0f);
            const float b = GlobalRandom.NextFloat(5.0f);
            m_iconPosition.x += a - 2.5f;
            m_iconPosition.y += b - 2.5f;
        }
    }
    const bool current = m_screen && m_screen->m_currentRow == this;
    // A full fade takes 0.2 seconds, so the old and new descriptions cross-fade when the current
    // row changes.
    m_highlight = std::clamp(m_highlight + (current ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
}

void AchievementListItem::Render()
{
    // Comes before the visibility test, so a new pass over the rows starts afresh even when the
    // first row is scrolled out of view.
    if (m_firstRow)
        s_lastDrawnType = -1;
    const bool locked = !m_screen || m_screen->IsLocked(m_achievement);
    if (m_visible && m_achievement) {
        const std::uint32_t colour = locked ? 0xFFC8C8C8u : 0xFFFFFFFFu;
        Vector3 anchor{m_position.x + m_textOffset.x, m_position.y + m_textOffset.y, m_position.z + m_textOffset.z};
        const char* title = m_achievement->m_title.c_str();
        // A shadow: the same text in black at a quarter opacity, offset right and down. It is
        // drawn first so that the title lies over it.
        DrawText(title, Vector3{anchor.x + 4.0f, anchor.y - 4.0f, anchor.z}, 0x40000000u, 16.5f, 14);
        DrawText(title, anchor, colour, 16.5f, 14);
        anchor.y -= 26.0f;
        char points[32];
        // A locked secret hides its points as well as its description; the title still shows.
        if (m_achievement->m_secret == 1 && locked)
            std::snprintf(points, sizeof(points), "Points: ??");
        else
            std::snprintf(points, sizeof(points), "Points: %u", static_cast<unsigned>(m_achievement->m_score));
        DrawText(points, Vector3{anchor.x + 4.0f, anchor.y - 4.0f, anchor.z}, 0x40000000u, 13.2f, 14);
        DrawText(points, anchor, colour, 13.2f, 14);
        if (m_icon)
            DrawTexturedQuad(m_icon, Vector3{64.0f, 64.0f, 1.0f}, 0.0f, m_iconPosition, 0xFFFFFFFFu);
        std::uint32_t divider = 0xC8FFFFFFu;
        // A change of type gets an opaque grey divider, a repeat a translucent white one. Types 1,
        // 1, 2 give grey, white, grey, so achievements of a type should follow each other in the
        // list.
        if (m_achievement->m_type != s_lastDrawnType) {
            s_lastDrawnType = m_achievement->m_type;
            divider = 0xFF808080u;
        }
        const TextureRef& dividers = s_textures[kDividers];
        DrawTexturedQuad(dividers, Vector3{257.0f, 17.0f, 1.0f}, 0.0f,
                         Vector3{m_position.x, m_position.y + m_height * 0.5f, 0.0f}, divider);
        // Rows draw only their top edge, which leaves the bottom of the list to the last one.
        if (m_lastRow)
            DrawTexturedQuad(dividers, Vector3{257.0f, 17.0f, 1.0f}, 0.0f,
                             Vector3{m_position.x, m_position.y - m_height * 0.5f, 0.0f}, 0xFF808080u);
    }
    // Outside the visibility test on purpose: the description belongs to the panel, and a row that
    // has scrolled away must still finish fading out.
    const auto alpha = static_cast<std::uint32_t>(std::clamp(static_cast<int>(m_highlight * 255.0f), 0, 255));
    if (m_screen && m_achievement && alpha > 0 && m_description && g_globals.mainFont) {
        float scale = 11.88f;
        // Shrinks the text until it fits 82.5 high at a wrap width of 160. The lower bound ends
        // the loop for text that never fits and keeps the scale above zero: from 11.88 in steps of
        // 0.25 the smallest result is 0.13.
        while (scale > 0.25f && g_globals.mainFont->MeasureHeight(Utf8Iterator(m_description), scale, 160.0f) > 82.5f)
            scale -= 0.25f;
        const std::uint32_t rgb = locked ? 0x00FFFFFFu : 0x00745D3Bu;
        g_globals.mainFont->DrawText(Utf8Iterator(m_description), Vector3{m_screen->GetDetailTextLeft(), 0.0f, 0.0f},
                                     (alpha << 24) | rgb, scale, 15, 160.0f, 0.0f, nullptr, 0.0f);
    }
    // Left to the last row so that the bands darken the rows already drawn, which relies on the
    // menu drawing them in order. At a height of 320 each band is 129 high and centred at 100.5 or
    // -100.5, leaving a gap from -36 to 36: one 62-high row with 5 to spare on each side.
    if (m_lastRow && m_menu) {
        const float height = GetVirtualScreenHeight();
        const float band = height * 0.5f - 31.0f;
        const float x = m_menu->m_position.x - 2.0f;
        for (const float y : {height * 0.5f - band * 0.5f + 5.0f, band * 0.5f - height * 0.5f - 5.0f})
            DrawTexturedQuad(s_textures[kLoading], Vector3{ListWidth(), band, 1.0f}, 0.0f, Vector3{x, y, 0.0f},
                             0x80000000u);
    }
}

AchievementsScreen::AchievementsScreen(HUDControl* opener) : m_opener(opener)
{
    if (!s_loaded)
        LoadTextures();
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
}

AchievementsScreen::~AchievementsScreen() { AchievementsScreen::Release(); }

void AchievementsScreen::LoadTextures()
{
    for (std::size_t i = 0; i < kTextureCount; ++i)
        s_textures[i] = LoadLocalisedTexture(kTextureNames[i]);
    s_loaded = true;
}

void AchievementsScreen::UnloadTextures()
{
    s_loaded = false;
    for (TextureRef& texture : s_textures)
        texture.Reset();
    // The caption lives in the string tables, which go at shut-down too.
    s_caption = nullptr;
}

const TextureRef& AchievementsScreen::LockedIcon() { return s_textures[kLockedStroke]; }

// No achievement counts as locked, so callers may pass null.
bool AchievementsScreen::IsLocked(const Achievement* achievement) const
{
    return !achievement || AchievementManager::GetInstance()->IsLocked(*achievement);
}

float AchievementsScreen::GetDetailTextLeft() const
{
    // Half the 160 wrap width left of the panel's centre. The slide offset has to match the one in
    // Render, or the text would drift off its box.
    float left = PanelCentre() - 80.0f;
    if (m_slide < 1.0f)
        left += 1.5f * PanelWidth() * (1.0f - m_slide);
    return left;
}

void AchievementsScreen::Reset()
{
    m_state = ACHIEVEMENTS_ENTERING;
    m_slide = 0.0f;
}

void AchievementsScreen::Init()
{
    Reset();
    m_currentRow = nullptr;
    m_drawLayer = LayerBit(HUDLayer::LAYER_SCREEN);
    m_menu = new ScrollingMenu;
    m_menu->SetViewWidth(290.0f);
    m_menu->SetViewHeight(62.0f);
    m_menu->SetScrollLimit(62.0f);
    if (g_globals.controlList)
        g_globals.controlList->Add(m_menu);
    AchievementManager* manager = AchievementManager::GetInstance();
    AchievementListItem* last = nullptr;
    for (const std::uint32_t id : manager->GetIds()) {
        const Achievement* achievement = manager->Find(id);
        // Unlisted achievements get no row and are left out of both point sums.
        if (!achievement || !achievement->IsListed())
            continue;
        m_totalPoints += static_cast<std::uint32_t>(achievement->m_score);
        if (!IsLocked(achievement))
            m_unlockedPoints += static_cast<std::uint32_t>(achievement->m_score);
        auto* row = new AchievementListItem;
        row->Setup(achievement, this);
        m_menu->AddItem(row);
        row->SetSelectHandler(
            MenuItemDelegate::Callee<AchievementsScreen>(this, &AchievementsScreen::OnRowSelected).ToDelegate());
        // The first row starts as the current one, so the panel has a description before anything
        // is selected. With no rows at all, m_currentRow stays null.
        if (!last) {
            row->m_firstRow = true;
            m_currentRow = row;
        }
        last = row;
    }
    if (last)
        last->m_lastRow = true;
    if (s_savedScroll > 0.0f)
        s_savedScroll = 0.0f;
    const float listWidth = ListWidth();
    const float width = GetVirtualScreenWidth();
    // The same place Update works out for a slide of 0: one and a half list widths left of where
    // the list comes to rest.
    m_menu->m_position = Vector3{listWidth * 0.5f - width * 0.5f - 1.5f * listWidth, 31.0f, 0.0f};
    m_menu->Init();
    // After Init, which starts a menu at the top: the list opens where the
    // player left it during this run.
    m_menu->m_scroll.y = s_savedScroll;
    m_menu->m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    // Takes up the position and scroll just set without letting time pass for the menu.
    m_menu->Update(0.0f);
}

void AchievementsScreen::Release()
{
    DeleteOwnedControl(m_menu);
    m_menu = nullptr;
    if (m_backButton) {
        // The button may outlive this screen, and its removal would then call back into a deleted
        // object.
        m_backButton->m_onRemoved.Clear();
        m_backButton = nullptr;
    }
    m_texture.Reset();
    m_slide = 0.0f;
}

void AchievementsScreen::OnRowSelected(ScrollingMenuItem* row)
{
    auto* item = dynamic_cast<AchievementListItem*>(row);
    // An unlocked row needs no answer. A locked one sounds the cue and shakes for a quarter of a
    // second; a row of another kind would only sound it.
    if (item && !IsLocked(item->m_achievement))
        return;
    PlayMenuCue("equip-locked");
    if (item)
        item->m_shakeTime = 0.25f;
}

void AchievementsScreen::OnBackSliced()
{
    m_state = ACHIEVEMENTS_LEAVING;
    DropBackBomb(m_backButton);
}

void AchievementsScreen::OnBackButtonRemoved(HUDControl* control)
{
    // Forgets the bomb when it is removed, so that neither OnBackSliced nor Release uses a dead
    // pointer.
    if (control == m_backButton)
        m_backButton = nullptr;
}

void AchievementsScreen::Update(float)
{
    // Kept from before the state step, as the splats at the end are moved by how far the slide
    // fell in this update.
    const float previous = m_slide;
    ScreenServices& services = ScreenServices::GetInstance();
    // The screen starts on its own layer and drops to the backdrop once no splats are left.
    if (services.ActiveSplatCount() == 0)
        m_drawLayer = LayerBit(HUDLayer::LAYER_BACKDROP);
    if (m_menu) {
        auto* selected = dynamic_cast<AchievementListItem*>(m_menu->GetSelectedItem());
        // A new selection is taken up on one update in ten, so rows passed in a quick scroll
        // mostly do not flash their descriptions. The counter must keep running even without a
        // menu.
        if (selected && selected != m_currentRow && s_selectionPollCounter == 0)
            m_currentRow = selected;
    }
    s_selectionPollCounter = (s_selectionPollCounter + 1) % 10;
    m_layerMask = m_drawLayer;
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    switch (m_state) {
    case ACHIEVEMENTS_ENTERING:
        m_slide += (1.0f - m_slide) * 0.125f;
        if (m_slide > 0.999f) {
            // By now list and panel together cover the full width, so the splats can go without
            // leaving a hole.
            services.ClearAllSplats();
            m_slide = 1.0f;
            m_state = ACHIEVEMENTS_SHOWN;
            if (!m_backButton) {
                m_backButton = AddBackBomb(
                    Vector3{width * 0.5f - 55.0f, 55.0f - height * 0.5f, 0.0f},
                    ButtonDelegate::Callee<AchievementsScreen>(this, &AchievementsScreen::OnBackSliced).ToDelegate(),
                    0.66f, true);
                m_backButton->m_onRemoved =
                    ControlRemovedDelegate::Callee<AchievementsScreen>(this, &AchievementsScreen::OnBackButtonRemoved)
                        .ToDelegate();
            }
        }
        break;
    case ACHIEVEMENTS_LEAVING:
        m_slide *= 0.85f;
        // From 1 the slide falls below 0.01 after 29 updates. Leaving needs an opener: it is
        // removed along with this screen, and the main screen is told to come back.
        if (m_slide < 0.01f && m_opener) {
            if (g_globals.mainScreen)
                g_globals.mainScreen->m_state = MainScreen::kComingBack;
            m_opener->m_removeRequested = true;
            m_removeRequested = true;
        }
        break;
    default: break;
    }
    if (m_menu) {
        const float listWidth = ListWidth();
        m_menu->m_position =
            Vector3{listWidth * 0.5f - width * 0.5f - 1.5f * listWidth * (1.0f - m_slide), 31.0f, 0.0f};
        // Stored on each update because the menu and its scroll are gone after Release.
        s_savedScroll = m_menu->m_scroll.y;
    }
    // True only while leaving. The splats part at the seam between list and panel and move as far
    // as those do: a slide from 1 to 0.85 shifts each side by 0.225 of its width.
    if (m_slide < previous) {
        const float gone = previous - m_slide;
        services.MoveSplatsApart(width * 0.5f - PanelWidth(), 1.5f * PanelWidth() * gone, 1.5f * ListWidth() * gone);
    }
}

void AchievementsScreen::Render(const Vector3&)
{
    // Draws once per update: the first call on m_drawLayer does the work and then switches the
    // mask to the HUD layer, so later calls return here until Update restores the mask.
    if (m_layerMask != m_drawLayer)
        return;
    m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    const float listWidth = ListWidth();
    const float panelWidth = PanelWidth();
    float p = PanelCentre();
    if (m_slide < 1.0f)
        p += 1.5f * panelWidth * (1.0f - m_slide);
    const TextureRef& background = s_textures[kBackground];
    const float menuX = m_menu ? m_menu->m_position.x : 0.0f;
    // At rest one quad covers the screen. On the move the picture is cut at 0.578 of its width,
    // and each part travels with its side; both cuts must use the same number or the seam would
    // show.
    if (m_slide >= 1.0f) {
        DrawTexturedQuad(background, Vector3{width + 1.0f, height + 1.0f, 1.0f}, 0.0f, Vector3{}, 0xFFFFFFFFu, 0.125f,
                         0.875f, 0.21875f, 0.78125f);
    } else {
        DrawTexturedQuad(background, Vector3{listWidth + 1.0f, height + 1.0f, 1.0f}, 0.0f, Vector3{menuX, 0.0f, 0.0f},
                         0xFFFFFFFFu, 0.125f, 0.578f, 0.21875f, 0.78125f);
        DrawTexturedQuad(background, Vector3{panelWidth + 1.0f, height + 1.0f, 1.0f}, 0.0f, Vector3{p, 0.0f, 0.0f},
                         0xFFFFFFFFu, 0.578f, 0.875f, 0.21875f, 0.78125f);
    }
    const bool locked = m_currentRow && IsLocked(m_currentRow->m_achievement);
    s_lockDim = std::clamp(s_lockDim + (locked ? 5.0f : -5.0f) * g_globals.frameTime, 0.0f, 1.0f);
    // Goes from 255 down to 135 in 0.2 seconds when a locked row becomes current, darkening the
    // dialog box, and back for an unlocked one.
    const auto grey = static_cast<std::uint32_t>(255.0f - 120.0f * s_lockDim);
    const TextureRef& box = s_textures[kDialogBox];
    DrawTexturedQuad(box, Vector3{(TextureWidth(box) + 1.0f) * 0.5f, (TextureHeight(box) + 1.0f) * 0.5f, 1.0f}, 0.0f,
                     Vector3{p - 4.0f, -3.0f, 0.0f}, 0xFF000000u | (grey << 16) | (grey << 8) | grey);
    const TextureRef& score = s_textures[kScoreBox];
    DrawTexturedQuad(score,
                     Vector3{(1.2f * TextureWidth(score) + 1.0f) * 0.5f, (TextureHeight(score) + 1.0f) * 0.5f, 1.0f},
                     0.0f, Vector3{p, 110.0f, 0.0f}, 0xFFFFFFFFu);
    if (!s_caption)
        s_caption = LookupString(1);
    DrawText(s_caption, Vector3{p, 120.0f, 0.0f}, kBrown, 20.0f, 15);
    char points[32];
    std::snprintf(points, sizeof(points), "%u/%u!", m_unlockedPoints, m_totalPoints);
    DrawText(points, Vector3{p, 95.0f, 0.0f}, kBrown, 20.0f, 15);
}
