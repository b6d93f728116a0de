/*
 * Slides a list of items in from the left and a panel in from the right, and lets a sliced fruit
 * equip the selected item. Init creates the list and its rows; Update then moves the screen
 * through sliding in, ready and leaving, with m_slide placing both halves. While ready it adds or
 * drops the equip button, whose callbacks OnEquip and OnButtonRemoved set the pause before the
 * next one. OnBack starts the way out, at whose end the shop and its owner are marked for removal.
 */
#include "game/menus/dojo/ShopScreen.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/text/BitmapFont.h"
#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/MenuFruitMoves.h"
#include "game/menus/dojo/ShopListItem.h"
#include "game/progress/items/ItemInfo.h"
#include "game/progress/items/ItemManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"
#include "game/ui/widgets/ScrollingMenu.h"

#include <algorithm>
#include <cmath>

// Above zero this is a request to open at a new item, which Init replaces with an offset;
// otherwise it is the list's scroll from the last Update.
float ShopScreen::s_savedScroll = 1.0f;
float ShopScreen::s_lockDim = 0.0f;
int ShopScreen::s_selectionCounter = 0;
int ShopScreen::s_rowBobAngle = 0;
float ShopScreen::s_rowBob = 0.0f;
std::array<std::string, kItemKindCount> ShopScreen::s_kindLabels;
int ShopScreen::s_lastRowKind = -1;
TextureRef ShopScreen::s_loadingTexture;
TextureRef ShopScreen::s_dividerTexture;
TextureRef ShopScreen::s_dialogTexture;
TextureRef ShopScreen::s_lockedTexture;
TextureRef ShopScreen::s_selectItemTexture;
TextureRef ShopScreen::s_selectedTexture;
TextureRef ShopScreen::s_selectedSmallTexture;
TextureRef ShopScreen::s_lockedStrokeTexture;
TextureRef ShopScreen::s_newItemSmallTexture;
TextureRef ShopScreen::s_backgroundTexture;

namespace {

constexpr float kListShare = 0.6041667f;
constexpr float kStampSpeed = 109199.99f;
// 90 degrees at 182 angle units each. At kStampSpeed the stamp covers them once the dt values add
// up to 0.15.
constexpr int kFullStamp = 16380;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

bool s_texturesLoaded = false;

void PlayCue(const char* name) { PlaySoundCue(1.0f, 1.0f, SoundFinishedDelegate(), name, g_globals.soundEffectPool); }

ButtonDelegate Nothing() { return ButtonDelegate(); }

// The fruit indexes the equip button takes, looked up once.
int FruitIndex(const char* name, int& cached)
{
    // -2 marks a name not looked up yet. Any other result is kept, a negative one too, so each
    // name needs its own cache variable.
    if (cached == -2)
        cached = GetDojoLinks().FindFruitIndex(name);
    return cached;
}
int s_pineapple = -2;
int s_blackPineapple = -2;
int s_watermelon = -2;

std::array<float, kItemKindCount> s_kindLabelWidths = {-1.0f, -1.0f};

}  // namespace

ShopScreen::ShopScreen(DojoScreen* owner) : m_owner(owner)
{
    if (!s_texturesLoaded)
        LoadTextures();
    m_persistent = false;
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
}

ShopScreen::~ShopScreen() { ShopScreen::Release(); }

void ShopScreen::LoadTextures()
{
    s_loadingTexture = LoadLocalisedTexture("loading.tex");
    s_dividerTexture = LoadLocalisedTexture("scratch_deviders.tex");
    s_dialogTexture = LoadLocalisedTexture("dialog_box_shop.tex");
    s_lockedTexture = LoadLocalisedTexture("locked.tex");
    s_selectItemTexture = LoadLocalisedTexture("select_item.tex");
    s_selectedTexture = LoadLocalisedTexture("selected.tex");
    s_selectedSmallTexture = LoadLocalisedTexture("selected_sml.tex");
    s_lockedStrokeTexture = LoadLocalisedTexture("locked_stroke.tex");
    s_newItemSmallTexture = LoadLocalisedTexture("new_item_sml.tex");
    s_backgroundTexture = LoadLocalisedTexture("BG_store.tex");
    s_texturesLoaded = true;
}

void ShopScreen::UnloadTextures()
{
    // The same ten textures that LoadTextures fills; one added there belongs here too, or its
    // static reference would outlive the unloading.
    for (TextureRef* texture : {&s_loadingTexture, &s_dividerTexture, &s_dialogTexture, &s_lockedTexture,
                                &s_selectItemTexture, &s_selectedTexture, &s_selectedSmallTexture,
                                &s_lockedStrokeTexture, &s_newItemSmallTexture, &s_backgroundTexture})
        texture->Reset();
    s_texturesLoaded = false;
}

float ShopScreen::ListWidth() { return kListShare * GetVirtualScreenWidth(); }

float ShopScreen::KindLabelWidth(int kind, float size)
{
    float& width = s_kindLabelWidths[static_cast<std::size_t>(std::clamp(kind, 0, kItemKindCount - 1))];
    // Below zero means not measured yet. Without a main font it stays so and the caller gets 0, so
    // a later call can still measure.
    if (width < 0.0f && g_globals.mainFont)
        width =
            g_globals.mainFont->MeasureWidth(Utf8Iterator(s_kindLabels[static_cast<std::size_t>(kind)].c_str())) * size;
    return std::max(width, 0.0f);
}

float ShopScreen::PanelX() const
{
    const float W = GetVirtualScreenWidth();
    const float panel = W - ListWidth();
    // The origin is the screen's centre. With W = 480 the panel is 190 wide and rests at 145; at
    // m_slide 0 it sits 285 further right, at 430, so its left edge, 335, is beyond the screen's
    // edge at 240.
    return W * 0.5f - panel * 0.5f + panel * (1.0f - m_slide) * 1.5f;
}

void ShopScreen::Reset()
{
    m_state = SHOP_SLIDING_IN;
    m_slide = 0.0f;
}

void ShopScreen::Init()
{
    Reset();
    m_selectedRow = nullptr;
    m_equippedRows.fill(nullptr);
    m_screenLayer = LayerBit(HUDLayer::LAYER_SCREEN);
    // A load that gave the player an item opens the shop at it.
    if (ItemManager::GetInstance().TakeScrollToNewItems())
        ScrollToNewItemsOnOpen();

    m_list = new ScrollingMenu;
    m_list->SetViewWidth(290.0f);
    m_list->SetViewHeight(ShopListItem::kRowHeight);
    m_list->SetScrollLimit(ShopListItem::kRowHeight);
    if (g_globals.controlList)
        g_globals.controlList->Add(m_list);

    float heightAbove = 0.0f;
    float newItemOffset = 0.0f;
    bool shaded = true;
    ShopListItem* last = nullptr;
    for (ItemInfo* item : ItemManager::GetInstance().GetItems()) {
        auto* row = new ShopListItem;
        row->SetItem(item, this);
        row->m_shaded = shaded;
        shaded = !shaded;
        m_list->AddItem(row);
        row->SetSelectHandler(MenuItemDelegate::Callee<ShopScreen>(this, &ShopScreen::OnRowTapped).ToDelegate());
        // An equipped item is not counted as new. Of the others, the first unseen one below the
        // top row sets the offset: three rows of 62 above it give 186.
        if (ItemManager::GetInstance().GetEquipped(item->m_kind) == item)
            m_equippedRows[static_cast<std::size_t>(item->m_kind)] = row;
        else if (!item->m_seen && newItemOffset == 0.0f)
            newItemOffset = heightAbove;
        if (last == nullptr) {
            SelectRow(row);
            row->m_isFirst = true;
        }
        heightAbove += row->GetHeight();
        last = row;
    }
    if (last != nullptr)
        last->m_isLast = true;
    // Only a request is replaced here; a saved scroll stays as it is. An offset of 186 becomes a
    // scroll of -186, and with nothing unseen the list opens at the top.
    if (s_savedScroll > 0.0f)
        s_savedScroll = -newItemOffset;

    const float W = GetVirtualScreenWidth();
    const float list = ListWidth();
    m_list->m_position = Vector3{list * 0.5f - W * 0.5f - list * 1.5f, 31.0f, 0.0f};
    m_list->Init();
    m_list->m_scroll.y = s_savedScroll;
    m_list->m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    m_list->Update(0.0f);
}

// Buttons are only asked to close and then forgotten, whereas the list belongs to the shop and is
// deleted here.
void ShopScreen::Release()
{
    // Buttons still listed must not call back into a shop that is gone.
    for (MenuButton** button : {&m_backButton, &m_equipButton}) {
        if (*button == nullptr)
            continue;
        (*button)->m_onRemoved = ControlRemovedDelegate();
        (*button)->m_onSlice = ButtonDelegate();
        (*button)->RequestClose();
        *button = nullptr;
    }
    if (m_list) {
        ScrollingMenu* list = m_list;
        // Nulled before the handler runs, so a call back into the shop finds no list.
        m_list = nullptr;
        list->m_onRemoved.Invoke(list);
        if (g_globals.controlList)
            g_globals.controlList->Remove(list);
        delete list;
    }
    m_selectedRow = nullptr;
    m_equippedRows.fill(nullptr);
    m_texture.Reset();
    m_slide = 0.0f;
}

bool ShopScreen::SelectedItemIsEquipped() const
{
    const ItemInfo* item = m_selectedRow ? m_selectedRow->m_item : nullptr;
    return item != nullptr && ItemManager::GetInstance().GetEquipped(item->m_kind) == item;
}

bool ShopScreen::SelectedItemIsLocked() const
{
    return m_selectedRow && m_selectedRow->m_item && m_selectedRow->m_item->IsLocked();
}

void ShopScreen::Update(float dt)
{
    const float oldSlide = m_slide;
    // An unset link counts as no splats. Once there are none, the shop moves to the backdrop layer
    // and stays there until the next Init.
    const int splats = GetDojoLinks().activeSplatCount.IsEmpty() ? 0 : GetDojoLinks().activeSplatCount.Invoke();
    if (splats == 0)
        m_screenLayer = LayerBit(HUDLayer::LAYER_BACKDROP);
    // The list's selection is polled on every tenth update. The cast holds because Init adds only
    // ShopListItem rows.
    if (s_selectionCounter == 0 && m_list) {
        auto* selected = static_cast<ShopListItem*>(m_list->GetSelectedItem());
        if (selected != m_selectedRow)
            SelectRow(selected);
    }
    s_selectionCounter = (s_selectionCounter + 1) % 10;
    // Render switches the mask to the HUD layer after its first pass, so each update sets it back.
    m_layerMask = m_screenLayer;

    switch (m_state) {
    case SHOP_SLIDING_IN:
        // Each update covers an eighth of what is left, whatever dt is: from 0 it takes 52 updates
        // to pass 0.999. The steps keep shrinking, so the jump to 1 below ends them.
        m_slide += (1.0f - m_slide) * 0.125f;
        if (m_slide > 0.999f) {
            if (!GetDojoLinks().clearAllSplats.IsEmpty())
                GetDojoLinks().clearAllSplats.Invoke();
            m_equipCooldown = 0.0f;
            m_state = SHOP_READY;
            m_slide = 1.0f;
            if (!m_backButton)
                BuildBackButton();
        }
        break;
    case SHOP_READY: UpdateReady(dt); break;
    case SHOP_LEAVING:
        // From 1 this falls below 0.01 on the 29th update, and only then are both screens marked
        // for removal.
        m_slide *= 0.85f;
        if (m_slide < 0.01f) {
            if (!GetDojoLinks().returnToTitle.IsEmpty())
                GetDojoLinks().returnToTitle.Invoke();
            if (m_owner)
                m_owner->m_removeRequested = true;
            m_removeRequested = true;
        }
        break;
    default: break;
    }

    if (m_list) {
        const float W = GetVirtualScreenWidth();
        const float list = ListWidth();
        m_list->m_position = Vector3{list * 0.5f - W * 0.5f - list * (1.0f - m_slide) * 1.5f, 31.0f, 0.0f};
        // Saved on every update, so the next shop opens where this one was left unless a new item
        // is asked for.
        s_savedScroll = m_list->m_scroll.y;
    }
    if (m_slide < oldSlide)
        MoveSplats(oldSlide);

    // Eases the panel's dimming towards 1 for a locked item and 0 for others; a full change takes
    // 0.2 of frame time. The min and max keep it from passing the target.
    const float lockTarget = SelectedItemIsLocked() ? 1.0f : 0.0f;
    const float step = 5.0f * g_globals.frameTime;
    s_lockDim =
        s_lockDim < lockTarget ? std::min(s_lockDim + step, lockTarget) : std::max(s_lockDim - step, lockTarget);
}

void ShopScreen::UpdateReady(float dt)
{
    // The stamp shrinks by default and grows only while the list rests on an equipped item and the
    // pause is over.
    int stampDirection = -1;
    if (m_equipCooldown > dt) {
        m_equipCooldown -= dt;
    } else if (m_list && m_list->m_settled) {
        const bool equipped = SelectedItemIsEquipped();
        if (equipped || SelectedItemIsLocked())
            HideSwipeHint();
        if (equipped)
            stampDirection = 1;
        else if (!m_equipButton)
            BuildEquipButton();
    }
    // The fruit belongs to the row the list rested on, so it falls as soon as scrolling starts; a
    // new one is built after the list settles again.
    if (m_list && !m_list->m_settled)
        DropEquipButton();
    m_stampAngle = static_cast<int>(std::clamp(static_cast<float>(m_stampAngle) + stampDirection * kStampSpeed * dt,
                                               0.0f, static_cast<float>(kFullStamp)));
}

void ShopScreen::BuildBackButton()
{
    const float W = GetVirtualScreenWidth();
    const float H = GetVirtualScreenHeight();
    auto* button =
        new MenuButton(g_globals.backIconTexture, Vector3{W * 0.5f - 55.0f, 55.0f - H * 0.5f, 0.0f},
                       ButtonDelegate::Callee<ShopScreen>(this, &ShopScreen::OnBack).ToDelegate(),
                       MenuWorld::GetInstance() ? MenuWorld::GetInstance()->GetFruitCount() : -1, Vector3{}, Nothing());
    button->Init();
    button->m_backKey = true;
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    button->m_onRemoved = ControlRemovedDelegate::Callee<ShopScreen>(this, &ShopScreen::OnButtonRemoved).ToDelegate();
    if (g_globals.tutorialControl)
        g_globals.tutorialControl->AttachToButton(button);
    button->m_baseSize =
        Vector3{button->m_baseSize.x * 0.66f, button->m_baseSize.y * 0.66f, button->m_baseSize.z * 0.66f};
    if (button->m_fruit) {
        Vector3& scale = button->m_fruit->Scale();
        scale = Vector3{scale.x * 0.66f, scale.y * 0.66f, scale.z * 0.66f};
    }
    m_backButton = button;
}

void ShopScreen::BuildEquipButton()
{
    const float W = GetVirtualScreenWidth();
    const float x0 = W * 0.5f - (W - ListWidth()) * 0.5f;
    // The locked picture and the watermelon are only a start: SelectRow, called below, picks the
    // picture for the row, and the fruit if the button already has one.
    auto* button = new MenuButton(s_lockedTexture, Vector3{x0, 104.0f, 0.0f},
                                  ButtonDelegate::Callee<ShopScreen>(this, &ShopScreen::OnEquip).ToDelegate(),
                                  FruitIndex("watermelon", s_watermelon), Vector3{}, Nothing());
    button->m_scatterOnSlice = false;
    // Stored before SelectRow, which changes nothing on the button while m_equipButton is null.
    m_equipButton = button;
    SelectRow(m_selectedRow);
    button->Init();
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    // A flag left from the last drop would make OnEquip take a real slice for another drop.
    m_equipDropped = false;
    button->m_onRemoved = ControlRemovedDelegate::Callee<ShopScreen>(this, &ShopScreen::OnButtonRemoved).ToDelegate();
    if (g_globals.tutorialControl)
        g_globals.tutorialControl->AttachToButton(button);
    button->m_baseSize =
        Vector3{button->m_baseSize.x * 0.75f, button->m_baseSize.y * 0.75f, button->m_baseSize.z * 0.75f};
    if (MenuEntity* fruit = button->m_fruit) {
        Vector3& scale = fruit->Scale();
        scale = Vector3{scale.x * 0.75f, scale.y * 0.75f, scale.z * 0.75f};
        fruit->InitHalfSpin(true, Vector3{0.0f, 1.0f, 0.0f});
    }
}

void ShopScreen::SelectRow(ShopListItem* row)
{
    // The row is stored in every case, null included. The button changes only in the ready state
    // with the list at rest, so a moving list keeps the old fruit's look.
    m_selectedRow = row;
    if (!m_list || !m_list->m_settled || !m_equipButton || !row || !row->m_item || m_state != SHOP_READY)
        return;
    const bool locked = row->m_item->IsLocked();
    m_equipButton->m_texture = locked ? s_lockedTexture : s_selectItemTexture;
    const int type = locked ? FruitIndex("black_pineapple", s_blackPineapple) : FruitIndex("pineapple", s_pineapple);
    if (m_equipButton->m_fruit && type >= 0 && !GetDojoLinks().setFruitType.IsEmpty())
        GetDojoLinks().setFruitType.Invoke(m_equipButton->m_fruit, type);
}

// Splits the fruit without a slice from the player. m_equipDropped tells OnEquip and
// OnButtonRemoved that it was a drop; a fruit already split is left alone, flag included.
void ShopScreen::DropEquipButton()
{
    if (!m_equipButton || !m_equipButton->m_fruit || m_equipButton->m_fruit->IsSplit())
        return;
    m_equipButton->m_fruit->SetSplit();
    m_equipDropped = true;
    m_equipButton->m_scatterOnSlice = false;
}

void ShopScreen::OnEquip()
{
    if (!m_equipButton)
        return;
    if (m_equipDropped) {
        // The cut was the drop: the halves fall from where the fruit hung.
        LetHalvesFallInPlace(m_equipButton->m_fruit);
        return;
    }
    // Holds back the stamp and any new button for 0.25; OnButtonRemoved adds 0.05 to what is left.
    m_equipCooldown = 0.25f;
    if (m_selectedRow && m_selectedRow->m_item) {
        ItemInfo* item = m_selectedRow->m_item;
        ItemManager::GetInstance().Equip(item, item->m_kind);
        PlayCue(item->m_kind == kBladeKind ? "equip-new-sword" : "equip-new-wallpaper");
    }
}

// A tap does not equip: on an unlocked item it points at the fruit, if there is one, and on a
// locked item it plays a cue and shakes the row.
void ShopScreen::OnRowTapped(ScrollingMenuItem* tapped)
{
    auto* row = static_cast<ShopListItem*>(tapped);
    if (row && row->m_item && !row->m_item->IsLocked()) {
        if (m_equipButton && g_globals.tutorialControl)
            g_globals.tutorialControl->ShowSwipeHint(m_equipButton);
        return;
    }
    PlayCue("equip-locked");
    if (row)
        row->m_shakeTimer = 0.25f;
}

void ShopScreen::OnButtonRemoved(HUDControl* control)
{
    if (control == m_equipButton) {
        if (m_equipDropped)
            SendHalvesBelowScreen(m_equipButton->m_ownedEntity);
        m_equipButton = nullptr;
        m_equipCooldown += 0.05f;
    } else if (control == m_backButton) {
        m_backButton = nullptr;
    }
}

void ShopScreen::OnBack()
{
    PlayCue("menu-bomb");
    m_state = SHOP_LEAVING;
    if (m_backButton && m_backButton->m_ownedEntity) {
        const float a = GlobalRandom.NextFloat(1.0f);
        const float b = GlobalRandom.NextFloat(1.0f);
        LetBombFall(m_backButton, Vector3{5.0f + 5.0f * a, -5.0f * b, 0.0f});
    }
    HideSwipeHint();
}

void ShopScreen::MoveSplats(float oldSlide)
{
    if (GetDojoLinks().shiftSplats.IsEmpty())
        return;
    const float W = GetVirtualScreenWidth();
    const float panel = W - ListWidth();
    const float moved = oldSlide - m_slide;
    // The first value is the seam between list and panel; the others are how far each half moved.
    // At W = 480, a step from 1 to 0.85 gives 50, 42.75 and -65.25.
    GetDojoLinks().shiftSplats.Invoke(W * 0.5f - panel, panel * moved * 1.5f, -ListWidth() * moved * 1.5f);
}

void ShopScreen::Render(const Vector3&)
{
    // Drawn in two passes between updates. The first paints the background and the dialog box and
    // moves the mask to the HUD layer; the next call finds it changed and draws only the stamp.
    if (m_layerMask == m_screenLayer) {
        m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
        const float W = GetVirtualScreenWidth();
        const float H = GetVirtualScreenHeight();
        const float list = ListWidth();
        const float x0 = PanelX();
        // While sliding, the background is cut in two so that one part travels with the list and
        // the other with the panel. The cut lies at the list's share of the picture: 0.125 + 0.604
        // * 0.75 = 0.578.
        if (m_slide < 1.0f) {
            const float listX = m_list ? m_list->m_position.x : 0.0f;
            DrawTexturedQuad(s_backgroundTexture, Vector3{list + 1.0f, H + 1.0f, 1.0f}, 0.0f,
                             Vector3{listX, 0.0f, 0.0f}, kWhite, 0.125f, 0.578f, 0.21875f, 0.78125f);
            DrawTexturedQuad(s_backgroundTexture, Vector3{W - list + 1.0f, H + 1.0f, 1.0f}, 0.0f,
                             Vector3{x0, 0.0f, 0.0f}, kWhite, 0.578f, 0.875f, 0.21875f, 0.78125f);
        } else {
            DrawTexturedQuad(s_backgroundTexture, Vector3{W + 1.0f, H + 1.0f, 1.0f}, 0.0f, Vector3{}, kWhite, 0.125f,
                             0.875f, 0.21875f, 0.78125f);
        }
        // An unlocked item leaves the box at 255; a fully dimmed one gets 135, that is 0xFF878787.
        const auto grey = static_cast<std::uint32_t>(std::clamp(255.0f - 120.0f * s_lockDim, 0.0f, 255.0f));
        DrawTexturedQuad(
            s_dialogTexture,
            Vector3{TextureWidth(s_dialogTexture) * 0.5f + 1.0f, TextureHeight(s_dialogTexture) * 0.5f + 1.0f, 1.0f},
            0.0f, Vector3{x0 - 4.0f, -3.0f, 0.0f}, 0xFF000000u | grey << 16 | grey << 8 | grey);
        return;
    }
    if (m_stampAngle > 0) {
        float scale = 1.0f;
        // Sine makes the stamp grow fast and then ease out: 5460 is 30 degrees and gives half
        // size.
        if (m_stampAngle < kFullStamp)
            scale = SinAngle16(static_cast<Angle16>(m_stampAngle));
        DrawTexturedQuad(s_selectedTexture,
                         Vector3{(TextureWidth(s_selectedTexture) * 0.5f + 1.0f) * scale,
                                 (TextureHeight(s_selectedTexture) * 0.5f + 1.0f) * scale, 1.0f},
                         0.0f, Vector3{PanelX(), 104.0f, 0.0f}, kWhite);
    }
}
