/*
 * Runs a score screen as a small state machine driven by Update. Init makes the list and starts a
 * short wait, after which the buttons appear; slicing one changes or refreshes the list's source,
 * and the list then fills itself. When a fruit button is removed, the screen forgets its buttons
 * and builds a new set once a delay has passed and the list is filled. The back bomb starts the
 * leaving state, which brings up the game-over screen and then asks for this screen's removal.
 */
#include "game/menus/scores/LeaderboardScreen.h"

#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/scores/LeaderboardList.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/scores/HighScoreTable.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/overlays/TutorialControl.h"

#include <array>

namespace {

// The button labels; nothing loads them, so the buttons show bare fruit.
std::array<TextureRef, 6> s_labels;

void AddToList(HUDControl* control)
{
    if (g_globals.controlList)
        g_globals.controlList->Add(control);
}

}  // namespace

// Release leaves each pointer null, so running it here after an earlier Release does no harm. The
// qualified name calls this class's own version.
LeaderboardScreen::~LeaderboardScreen() { LeaderboardScreen::Release(); }

void LeaderboardScreen::UnloadTextures()
{
    for (TextureRef& label : s_labels)
        label.Reset();
}

void LeaderboardScreen::Init()
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    // A second Init keeps the existing list and only restarts the wait.
    if (!m_list) {
        m_list = new LeaderboardList;
        m_list->Init();
        m_list->SetScrollLimit(25.0f);
        m_list->SetViewHeight(height - height / 5.0f);
        m_list->SetViewWidth(width * 0.5f);
        // On a screen 480 wide the list is centred on x = 30 - 120 = -90 and, at 240 wide, spans
        // -210 to 30.
        m_list->m_position = Vector3{30.0f - width * 0.25f, -30.0f, 0.0f};
        m_list->SetOnPopulated(
            Brimsel::Delegate0<void>::Callee<LeaderboardScreen>(this, &LeaderboardScreen::OnListPopulated)
                .ToDelegate());
        AddToList(m_list);
    }
    m_state = kWaiting;
    m_timer = 0.25f;
}

void LeaderboardScreen::Release()
{
    // Listed buttons must not report to a screen that is gone. The back
    // bomb reports nothing, and may be gone already.
    for (MenuButton* button : {m_typeButtons[0], m_typeButtons[1], m_typeButtons[2], m_typeButtons[3],
                               m_refreshButtons[0], m_refreshButtons[1]}) {
        if (button)
            button->m_onRemoved.Clear();
    }
    m_backButton = m_typeButtons[0] = m_typeButtons[1] = m_typeButtons[2] = m_typeButtons[3] = nullptr;
    m_refreshButtons[0] = m_refreshButtons[1] = nullptr;
    DeleteOwnedControl(m_list);
    m_list = nullptr;
}

MenuButton* LeaderboardScreen::MakeFruitButton(const char* fruit, const Vector3& position,
                                               void (LeaderboardScreen::*handler)(), float fruitScale)
{
    auto* button =
        new MenuButton(TextureRef(), position, ButtonDelegate::Callee<LeaderboardScreen>(this, handler).ToDelegate(),
                       ScreenServices::GetInstance().FindFruitIndex(fruit), Vector3{}, {});
    button->Init();
    AddToList(button);
    ScaleButton(button, 0.5f, fruitScale);
    // The removal of any one fruit button is reported, which is what starts the rebuild of the
    // whole set.
    button->m_onRemoved =
        ControlRemovedDelegate::Callee<LeaderboardScreen>(this, &LeaderboardScreen::OnButtonRemoved).ToDelegate();
    return button;
}

// Only empty slots are filled, so a repeated call leaves the buttons that are still held alone.
void LeaderboardScreen::CreateButtons()
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    if (!m_backButton) {
        // The bomb sits near the lower right corner: x = 195 and y = -110 on a 480 by 320 screen.
        // It gets no removal handler, so its going never triggers a rebuild.
        m_backButton = new MenuButton(
            BackIconTexture(), Vector3{width * 0.5f - 45.0f, 50.0f - height * 0.5f, 0.0f},
            ButtonDelegate::Callee<LeaderboardScreen>(this, &LeaderboardScreen::OnBackSliced).ToDelegate(),
            BombFruitType(), Vector3{}, {});
        m_backButton->Init();
        m_backButton->m_backKey = true;
        AddToList(m_backButton);
        ScaleButton(m_backButton, 0.75f, 0.75f);
    }
    if (!m_typeButtons[0]) {
        m_typeButtons[0] =
            MakeFruitButton("watermelon", Vector3{150.0f, 0.3f * height, 0.0f}, &LeaderboardScreen::ShowType0, 0.5f);
        if (g_globals.tutorialControl)
            g_globals.tutorialControl->AttachToButton(m_typeButtons[0]);
    }
    // From top to bottom the column holds types 0, 2, 1 and 3, at y = 96, 32, -32 and -96 for a
    // height of 320.
    if (!m_typeButtons[1])
        m_typeButtons[1] =
            MakeFruitButton("apple_red", Vector3{150.0f, -0.1f * height, 0.0f}, &LeaderboardScreen::ShowType1, 0.65f);
    if (!m_typeButtons[2])
        m_typeButtons[2] =
            MakeFruitButton("passionfruit", Vector3{150.0f, 0.1f * height, 0.0f}, &LeaderboardScreen::ShowType2, 0.65f);
    if (!m_typeButtons[3])
        m_typeButtons[3] =
            MakeFruitButton("mango", Vector3{150.0f, -0.3f * height, 0.0f}, &LeaderboardScreen::ShowType3, 0.65f);
    if (!m_refreshButtons[1])
        m_refreshButtons[1] =
            MakeFruitButton("mango", Vector3{0.0f, 0.3f * height + 20.0f, 0.0f}, &LeaderboardScreen::Refresh, 0.65f);
    if (!m_refreshButtons[0])
        m_refreshButtons[0] =
            MakeFruitButton("mango", Vector3{75.0f, 0.3f * height + 20.0f, 0.0f}, &LeaderboardScreen::Refresh, 0.65f);
}

// Init chooses no type, so the list has no source until this or Refresh runs. The mode is read at
// the moment of the call.
void LeaderboardScreen::ShowType(int type)
{
    m_currentType = type;
    if (m_list)
        m_list->SetSource(g_globals.gameMode, type);
}

void LeaderboardScreen::Refresh()
{
    if (!m_list)
        return;
    m_list->m_populated = false;
    // The source is set directly because this goes through PeekList, where SetSource uses GetList.
    // If the result is null, the list's Update keeps the rows it has.
    m_list->m_source = HighScoreTable::GetInstance().PeekList(g_globals.gameMode, m_currentType);
}

void LeaderboardScreen::OnButtonRemoved(HUDControl*)
{
    // Each further removal starts the 1.5 delay again, so the rebuild is counted from the last
    // button to go.
    m_rebuildTimer = 1.5f;
    m_backButton = m_typeButtons[0] = m_typeButtons[1] = m_typeButtons[2] = m_typeButtons[3] = nullptr;
    m_refreshButtons[0] = m_refreshButtons[1] = nullptr;
    m_rebuildPending = true;
}

void LeaderboardScreen::OnBackSliced()
{
    m_state = kLeaving;
    DropBackBomb(m_backButton);
    m_timer = 0.25f;
}

void LeaderboardScreen::Update(float dt)
{
    switch (m_state) {
    case kWaiting:
        m_timer -= dt;
        if (m_timer < 0.0f) {
            CreateButtons();
            // The list gets its final fixed width together with the buttons; until then it is half
            // the screen wide.
            if (m_list)
                m_list->SetViewWidth(290.0f);
            m_state = kShown;
            m_timer = 0.0f;
        }
        break;
    case kShown:
        if (m_rebuildPending) {
            m_rebuildTimer -= dt;
            // Both conditions must hold: a source that is not yet updated keeps the buttons away
            // after the delay has run out.
            if (m_rebuildTimer <= 0.0f && m_list && m_list->m_populated) {
                m_rebuildPending = false;
                CreateButtons();
            }
        }
        break;
    case kLeaving:
        m_timer -= dt;
        // OnBackSliced sets the timer to 0.25, so this passes in the first Update after it. The
        // global pointer then stops a second game-over screen from being made in later frames.
        if (m_timer <= 0.25f && !g_globals.gameOverScreen) {
            const SaveData* save = g_globals.saveData;
            auto* screen =
                new GameOverScreen(GameOverScreen::kResults, 1.9f, save ? save->goHead : -1, save ? save->goBody : -1,
                                   save ? save->goFruit : -1, save ? save->goFact : -1);
            g_globals.gameOverScreen = screen;
            screen->Init();
            AddToList(screen);
        }
        // This screen stays until the timer runs out, so it overlaps the new one briefly. The
        // small margin keeps a rounding remainder from costing another frame.
        if (m_timer < 0.001f)
            m_removeRequested = true;
        break;
    default: break;
    }
}

void LeaderboardScreen::Render(const Vector3&)
{
    Brimsel::BitmapFont* font = g_globals.mainFont;
    if (!font)
        return;
    const float height = GetVirtualScreenHeight();
    struct Label {
        int id;
        float x;
        float y;
    };
    // The places follow those in CreateButtons, 80 to the right of the type fruits and 50 to the
    // right of the refresh fruits, so the two must be moved together.
    const Label labels[] = {{124, 230.0f, 0.3f * height},        {125, 230.0f, 0.1f * height},
                            {126, 230.0f, -0.1f * height},       {127, 230.0f, -0.3f * height},
                            {128, 50.0f, 0.3f * height + 20.0f}, {129, 125.0f, 0.3f * height + 20.0f}};
    for (const Label& label : labels)
        font->DrawText(Utf8Iterator(LookupString(label.id)), Vector3{label.x, label.y, 0.0f}, 0xFF808080u, 10.0f, 15,
                       0.0f, 0.0f, nullptr, 0.0f);
}
