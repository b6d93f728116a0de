/*
 * Runs the hub as a small state machine around m_slide, which Update eases towards 1 to show the
 * hub and towards 0 to leave it. Slicing a button only sets the state through its handler; the
 * sub-screen is made, or the title called back, once the slide-out is done. Behind a sub-screen
 * the hub does not ask for its own removal: it waits at slide 0, drawing nothing, until Reset
 * starts the slide-in again. The buttons hold callbacks into the hub, so its pointers to them are
 * cleared either when a button reports its removal or by ForgetButtons.
 */
#include "game/menus/dojo/DojoScreen.h"

#include "engine/core/GameRandom.h"
#include "engine/render/MatrixManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/MenuFruitMoves.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"

TextureRef DojoScreen::s_dojoTitleTexture;
TextureRef DojoScreen::s_mentorTexture;
TextureRef DojoScreen::s_shopLabel;
TextureRef DojoScreen::s_aboutLabel;
TextureRef DojoScreen::s_optionsLabel;
TextureRef DojoScreen::s_achievementsLabel;
TextureRef DojoScreen::s_loadingTexture;

namespace {

// Set by LoadTextures and cleared by UnloadTextures, so a hub made while the pictures are out
// loads them itself.
bool s_texturesLoaded = false;

void Scale(Vector3& v, float s) { v = Vector3{v.x * s, v.y * s, v.z * s}; }

}  // namespace

DojoScreen::DojoScreen()
{
    if (!s_texturesLoaded)
        LoadTextures();
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    m_persistent = false;
}

// The class is named because a virtual call from a destructor goes no further down than this
// class. If Release has already run, the button pointers are null and no button is closed twice.
DojoScreen::~DojoScreen() { DojoScreen::Release(); }

void DojoScreen::LoadTextures()
{
    BaseScreen::LoadTextures();
    s_dojoTitleTexture = LoadLocalisedTexture("dojo.tex");
    s_mentorTexture = LoadLocalisedTexture("dojo_mentor.tex");
    s_shopLabel = LoadLocalisedTexture("mentors_shop.tex");
    s_aboutLabel = LoadLocalisedTexture("about.tex");
    s_optionsLabel = LoadLocalisedTexture("settingsring.tex");
    s_achievementsLabel = LoadLocalisedTexture("achievements_screen.tex");
    s_loadingTexture = LoadLocalisedTexture("loading.tex");
    s_texturesLoaded = true;
}

void DojoScreen::UnloadTextures()
{
    for (TextureRef* texture : {&s_dojoTitleTexture, &s_mentorTexture, &s_shopLabel, &s_aboutLabel, &s_optionsLabel,
                                &s_achievementsLabel, &s_loadingTexture})
        texture->Reset();
    BaseScreen::UnloadTextures();
    s_texturesLoaded = false;
}

void DojoScreen::Release()
{
    ForgetButtons(true);
    BaseScreen::Release();
    m_texture.Reset();
    // Reset changes only the state, so the slide has to go back to 0 here for a later slide-in to
    // begin from the start.
    m_slide = 0.0f;
    DetachScreenButtons();
}

// Both delegates keep this hub's plain address, one for the slice and one for the removal, which
// is why ForgetButtons must empty them before the hub goes.
MenuButton* DojoScreen::MakeButton(const TextureRef& label, const Vector3& position, void (DojoScreen::*handler)(),
                                   int fruitType)
{
    auto* button = new MenuButton(label, position, ButtonDelegate::Callee<DojoScreen>(this, handler).ToDelegate(),
                                  fruitType, Vector3{}, ButtonDelegate());
    button->Init();
    button->m_onRemoved = ControlRemovedDelegate::Callee<DojoScreen>(this, &DojoScreen::OnButtonRemoved).ToDelegate();
    return button;
}

// Called on every slide-in update past 0.95, so each block runs only while its pointer is null and
// no button is made twice. The control list and the tutorial control may both be absent.
void DojoScreen::CreateButtons()
{
    const float W = GetVirtualScreenWidth();
    const DojoLinks& links = GetDojoLinks();
    ControlList* list = g_globals.controlList;
    TutorialControl* hint = g_globals.tutorialControl;
    const auto add = [list](MenuButton* button) {
        if (list)
            list->Add(button);
    };
    if (!m_backButton) {
        // The fruit count itself serves as the bomb's type; without a menu world it is -1.
        const int bomb = MenuWorld::GetInstance() ? MenuWorld::GetInstance()->GetFruitCount() : -1;
        m_backButton = MakeButton(g_globals.backIconTexture, Vector3{185.0f, -106.0f, 0.0f}, &DojoScreen::OnBack, bomb);
        m_backButton->m_backKey = true;
        add(m_backButton);
        if (hint)
            hint->AttachToButton(m_backButton);
        // The button and its fruit shrink by the same factor, 100 becoming 82.5, so they stay in
        // proportion.
        Scale(m_backButton->m_baseSize, 0.825f);
        if (m_backButton->m_fruit)
            Scale(m_backButton->m_fruit->Scale(), 0.825f);
    }
    if (!m_shopButton) {
        m_shopButton = MakeButton(s_shopLabel, Vector3{-18.0f, -50.0f, 0.0f}, &DojoScreen::OnShop,
                                  links.FindFruitIndex("pineapple"));
        // Half the label's size after adding one: a picture of 255 by 127 gives 128 by 64.
        m_shopButton->m_baseSize =
            Vector3{(TextureWidth(s_shopLabel) + 1.0f) * 0.5f, (TextureHeight(s_shopLabel) + 1.0f) * 0.5f, 0.5f};
        m_shopButton->m_backingScale = 0.5f;
        Scale(m_shopButton->m_badgeAnchor, 0.575f);
        m_shopButton->m_touchMarginX = -15.0f;
        m_shopButton->m_touchMarginY = -15.0f;
        add(m_shopButton);
        if (hint)
            hint->AttachToButton(m_shopButton);
        // Set here as well as in DOJO_SHOWN, since the button appears several updates before that
        // state begins.
        m_shopButton->SetNewItemBadge(ItemManager::GetInstance().HasUnseenItem());
    }
    if (!m_aboutButton) {
        m_aboutButton =
            MakeButton(s_aboutLabel, Vector3{145.0f, 42.0f, 0.0f}, &DojoScreen::OnAbout, links.FindFruitIndex("plum"));
        add(m_aboutButton);
    }
    if (!m_optionsButton) {
        // This button and the next are placed from the left edge: at a screen width of 480 they
        // stand at x = -120 and x = 20.
        m_optionsButton = MakeButton(s_optionsLabel, Vector3{120.0f - W * 0.5f, 90.0f, 0.0f}, &DojoScreen::OnOptions,
                                     links.FindFruitIndex("apple"));
        add(m_optionsButton);
    }
    if (!m_achievementsButton) {
        m_achievementsButton = MakeButton(s_achievementsLabel, Vector3{260.0f - W * 0.5f, 90.0f, 0.0f},
                                          &DojoScreen::OnAchievements, links.FindFruitIndex("strawberry"));
        add(m_achievementsButton);
    }
}

// Both delegates are emptied before RequestClose, so closing a button cannot call OnButtonRemoved
// in the middle of the loop. The null pointer then lets CreateButtons make a fresh button.
void DojoScreen::ForgetButtons(bool close)
{
    // Buttons still listed must not call back into a hub that may be gone.
    for (MenuButton** button :
         {&m_backButton, &m_shopButton, &m_aboutButton, &m_optionsButton, &m_achievementsButton}) {
        if (*button == nullptr)
            continue;
        (*button)->m_onSlice = ButtonDelegate();
        (*button)->m_onRemoved = ControlRemovedDelegate();
        if (close)
            (*button)->RequestClose();
        *button = nullptr;
    }
}

// Only the address is compared; clearing the pointer keeps later updates from touching a button
// that has gone.
void DojoScreen::OnButtonRemoved(HUDControl* control)
{
    for (MenuButton** button :
         {&m_backButton, &m_shopButton, &m_aboutButton, &m_optionsButton, &m_achievementsButton}) {
        if (*button == control)
            *button = nullptr;
    }
}

// Only starts the slide-out; MakeSubScreen reads the state when the slide ends. The first draw
// sets the downward speed and the second the sideways one: a = 0.4 and b = 0.2 give the bomb (6,
// -2).
void DojoScreen::OpenSubScreen(int state)
{
    m_state = state;
    if (m_backButton && m_backButton->m_ownedEntity) {
        const float a = GlobalRandom.NextFloat(1.0f);
        const float b = GlobalRandom.NextFloat(1.0f);
        LetBombFall(m_backButton, Vector3{5.0f + 5.0f * b, -5.0f * a, 0.0f});
    }
    HideSwipeHint();
}

// Unlike in OpenSubScreen, the first draw goes sideways and the second down: a = 2 and b = 3 give
// (7, -3).
void DojoScreen::OnBack()
{
    PlaySoundCue(1.0f, 1.0f, SoundFinishedDelegate(), "menu-bomb", g_globals.soundEffectPool);
    m_state = DOJO_BACK;
    if (m_backButton && m_backButton->m_ownedEntity) {
        const float a = GlobalRandom.NextFloat(5.0f);
        const float b = GlobalRandom.NextFloat(5.0f);
        LetBombFall(m_backButton, Vector3{a + 5.0f, -b, 0.0f});
    }
    HideSwipeHint();
}

// Relies on m_state still naming the chosen screen. The shop and the achievements join the list
// before Init, the about and options screens after it, so the cases cannot simply be merged.
void DojoScreen::MakeSubScreen()
{
    ControlList* list = g_globals.controlList;
    const DojoLinks& links = GetDojoLinks();
    HUDControl* screen = nullptr;
    switch (m_state) {
    case DOJO_OPEN_SHOP: {
        // Pruned before the shop is made, so the shop is built on the pruned record.
        if (g_globals.saveData)
            g_globals.saveData->PruneDayStreaks();
        auto* shop = new ShopScreen(this);
        if (list)
            list->Add(shop);
        shop->Init();
        return;
    }
    case DOJO_OPEN_ABOUT:
    case DOJO_OPEN_OPTIONS:
        screen = m_state == DOJO_OPEN_ABOUT
            ? (links.makeAboutScreen.IsEmpty() ? nullptr : links.makeAboutScreen.Invoke(this))
            : (links.makeOptionsScreen.IsEmpty() ? nullptr : links.makeOptionsScreen.Invoke(this));
        if (screen) {
            screen->Init();
            if (list)
                list->Add(screen);
        }
        return;
    case DOJO_OPEN_ACHIEVEMENTS:
        screen = links.makeAchievementsScreen.IsEmpty() ? nullptr : links.makeAchievementsScreen.Invoke(this);
        if (screen) {
            if (list)
                list->Add(screen);
            screen->Init();
        }
        return;
    default: return;
    }
}

void DojoScreen::Update(float dt)
{
    UpdateScreenButtons(dt);
    switch (m_state) {
    case DOJO_SLIDE_IN:
        // Covers a quarter of the remaining distance per update, whatever dt is: from 0 it passes
        // 0.95 on the 11th update and 0.999 on the 25th, where it snaps to 1.
        m_slide += (1.0f - m_slide) * 0.25f;
        if (m_slide > 0.95f)
            CreateButtons();
        if (m_slide > 0.999f) {
            m_slide = 1.0f;
            m_state = DOJO_SHOWN;
        }
        break;
    case DOJO_SHOWN:
        if (m_shopButton)
            m_shopButton->SetNewItemBadge(ItemManager::GetInstance().HasUnseenItem());
        break;
    case DOJO_OPEN_SHOP:
    case DOJO_OPEN_ABOUT:
    case DOJO_OPEN_OPTIONS:
    case DOJO_OPEN_ACHIEVEMENTS:
        m_slide *= 0.75f;
        // From 1 this is reached on the 25th update, at about 0.00075. Setting the slide to 0
        // makes the first test fail from then on, so the sub-screen is made once although the
        // state does not change.
        if (m_slide > 0.0f && m_slide <= 0.001f) {
            m_slide = 0.0f;
            // The sliced and scattered buttons remove themselves.
            ForgetButtons(false);
            MakeSubScreen();
        }
        break;
    case DOJO_BACK:
        m_slide *= 0.75f;
        if (m_slide < 0.001f) {
            if (!GetDojoLinks().returnToTitle.IsEmpty())
                GetDojoLinks().returnToTitle.Invoke();
            // Going back ends this hub, whereas opening a sub-screen keeps it for the return.
            m_removeRequested = true;
        }
        break;
    default: break;
    }
}

void DojoScreen::Render(const Vector3&)
{
    if (m_slide <= 0.0f)
        return;
    const float W = GetVirtualScreenWidth();
    const float H = GetVirtualScreenHeight();
    if (s_mentorTexture) {
        const float w = TextureWidth(s_mentorTexture);
        // The mentor rests 60 in from the left edge and is shifted left by the missing share of
        // its width: 200 wide at slide 0.75, it is still 50 short of its place.
        DrawTexturedQuad(s_mentorTexture,
                         Vector3{(w + 1.0f) * 0.5f, (TextureHeight(s_mentorTexture) + 1.0f) * 0.5f, 1.0f}, 0.0f,
                         Vector3{60.0f - W * 0.5f - w * (1.0f - m_slide), 113.0f - H * 0.5f, 0.0f}, 0xFFFFFFFFu);
    }
    DrawTitleBar(s_dojoTitleTexture, m_slide, Vector3{-184.0f, 24.0f - H * 0.5f, 0.0f});
}
