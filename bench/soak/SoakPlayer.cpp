/*
 * Plays the game through GameDriver one random gesture at a time and counts what comes of it. Act
 * picks a gesture by odds that depend on whether a round is on, carries it out and then has Watch
 * compare the screens in g_globals with those it saw last. Watch looks only between gestures, so a
 * change that comes and goes within one is not seen. Every choice draws on the one generator, so
 * an added, dropped or reordered draw changes all later moves of a seed.
 */
#include "SoakPlayer.h"

#include "engine/app/SystemManager.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/pause/PauseScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/screens/BaseScreen.h"

#include <cmath>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

// Most picks of the title's quit are turned down: each one ends the program
// and costs a whole start.
constexpr float kQuitTaken = 0.03f;

// A screen's type and state as one number.
std::uint64_t SceneEntry(const HUDControl& screen, int state)
{
    // The shift frees the low byte for the state. The cast keeps a negative state from spilling
    // into the type's bits: -1 becomes 255. States 256 apart look alike.
    return (static_cast<std::uint64_t>(typeid(screen).hash_code()) << 8) ^ static_cast<std::uint8_t>(state);
}

// The state of a screen; none for a control that is not one.
std::optional<int> ScreenState(const HUDControl* control)
{
    // The first type that fits wins, and a null control falls through to nullopt. A screen class
    // outside these four families needs a case of its own, or CurrentScene and DescribeScene pass
    // over it.
    if (const auto* screen = dynamic_cast<const BaseScreen*>(control))
        return screen->m_state;
    if (const auto* title = dynamic_cast<const MainScreen*>(control))
        return title->m_state;
    if (const auto* over = dynamic_cast<const GameOverScreen*>(control))
        return over->m_state;
    if (const auto* pause = dynamic_cast<const PauseScreen*>(control))
        return pause->m_state;
    return std::nullopt;
}

}  // namespace

SoakPlayer::SoakPlayer(GameDriver& driver, std::uint32_t seed) : m_driver(driver), m_random(seed)
{
    // The driver may already have run frames; the first Watch must count only those after this
    // point.
    m_lastFrame = driver.FrameCount();
    m_scene = CurrentScene();
}

bool SoakPlayer::Act()
{
    const bool inPlay = InPlay();
    // In play the player mostly slashes; in the menus it mostly aims at buttons.
    const float steer = inPlay ? 0.01f : 0.6f;
    const float swipe = inPlay ? 0.83f : 0.15f;
    const float tap = 0.08f;
    // One roll is read against running sums. In play, below 0.01 steers, below 0.84 swipes, below
    // 0.92 taps and the rest idles; in the menus the bounds are 0.6, 0.75 and 0.83.
    const float roll = Uniform(0.0f, 1.0f);
    if (roll < steer) {
        // A moment's thought first; the button is picked from what is then on screen.
        Idle(UniformInt(0, 30));
        if (MenuButton* button = PickButton())
            SteerAcross(button);
        else
            Idle(UniformInt(1, 20));
    } else if (roll < steer + swipe) {
        RandomSwipe();
    } else if (roll < steer + swipe + tap) {
        RandomTap();
    } else {
        Idle(UniformInt(1, inPlay ? 40 : 120));
    }
    Watch();

    if (!g_systemManager.IsRunning()) {
        // The title's quit ended the program: start it again over the same saves.
        m_driver.Stop();
        ++m_counts.restarts;
        // The new start is seeded from the player's generator, so the moves after a restart still
        // follow the first seed.
        if (!m_driver.Start(static_cast<std::uint32_t>(m_random())))
            return false;
        m_lastFrame = m_driver.FrameCount();
        // CurrentScene returns at least one entry, so an empty scene matches nothing and the next
        // Watch sets the unchanged count back to zero.
        m_scene.clear();
    }
    return true;
}

void SoakPlayer::Watch()
{
    // A whole gesture is judged at once: after 100 unchanged frames, a 12-frame swipe gives 112 if
    // the scene is the same and 0 if it differs.
    const int frames = m_driver.FrameCount() - m_lastFrame;
    m_lastFrame = m_driver.FrameCount();
    Scene scene = CurrentScene();
    if (scene == m_scene) {
        m_framesUnchanged += frames;
    } else {
        m_framesUnchanged = 0;
        m_scene = std::move(scene);
    }

    // Every round starts its clock again; it counts once play has begun.
    if (g_globals.gameTime < m_lastGameTime)
        m_roundPending = true;
    m_lastGameTime = g_globals.gameTime;
    // The mark set when the clock falls, say from 42.0 to 0.5, is kept from call to call until
    // play is on, since the clock may restart while a menu is still up.
    if (m_roundPending && InPlay()) {
        m_roundPending = false;
        ++m_counts.roundsStarted;
        // A mode outside the array still counts as a round, so the counts by mode can add up to
        // less than the total.
        if (g_globals.gameMode >= 0 && g_globals.gameMode < static_cast<int>(m_counts.roundsByMode.size()))
            ++m_counts.roundsByMode[static_cast<std::size_t>(g_globals.gameMode)];
    }

    const bool gameOver = g_globals.gameOverScreen != nullptr;
    // Counts only the step from absent to present; a screen that stays up over many gestures is
    // one game over.
    if (gameOver && !m_sawGameOver)
        ++m_counts.gameOvers;
    m_sawGameOver = gameOver;

    const bool dojo = GameDriver::FindListed<DojoScreen>() != nullptr;
    if (dojo && !m_sawDojo)
        ++m_counts.dojoVisits;
    m_sawDojo = dojo;
}

SoakPlayer::Scene SoakPlayer::CurrentScene() const
{
    // The first entry holds the flags, menu mode in bit 0 and pause in bit 1, so both set to 1
    // give 3. A pause alone therefore counts as a change.
    Scene scene{static_cast<std::uint64_t>(g_globals.menuMode) | static_cast<std::uint64_t>(g_globals.paused) << 1};
    if (!g_globals.controlList)
        return scene;
    g_globals.controlList->ForEach([&scene](HUDControl* control) {
        if (const std::optional<int> state = ScreenState(control))
            scene.push_back(SceneEntry(*control, *state));
    });
    return scene;
}

std::string SoakPlayer::DescribeScene() const
{
    std::string text = "menu mode " + std::to_string(g_globals.menuMode) + ", paused " +
        std::to_string(g_globals.paused) + ", menu slide " + std::to_string(g_globals.menuSlide) + ", buttons " +
        std::to_string(TouchableButtons().size()) + ", screens:";
    // What is left in the world: the title waits for it to empty.
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        const auto* fruit = static_cast<const Fruit*>(entity);
        text += ", fruit at (" + std::to_string(fruit->m_position.x) + ", " + std::to_string(fruit->m_position.y) +
            ") delay " + std::to_string(fruit->m_throwDelay) + (fruit->m_isMenuFruit ? " menu" : "") +
            (fruit->m_sliced ? " sliced" : "") + (fruit->HasFlags(kEntityDead) ? " dead" : "");
    }
    text += ", bombs " + std::to_string(EntityManager::GetInstance().CountOfType(kEntityBomb));
    if (!g_globals.controlList)
        return text;
    g_globals.controlList->ForEach([&text](HUDControl* control) {
        if (const std::optional<int> state = ScreenState(control))
            text += std::string(" ") + typeid(*control).name() + " " + std::to_string(*state);
    });
    return text;
}

bool SoakPlayer::InPlay() const
{
    return !g_globals.menuMode && !g_globals.paused && g_globals.gameOverScreen == nullptr;
}

std::vector<MenuButton*> SoakPlayer::TouchableButtons() const
{
    std::vector<MenuButton*> buttons;
    if (!g_globals.controlList)
        return buttons;
    const float halfWidth = GetVirtualScreenWidth() * 0.5f;
    const float halfHeight = GetVirtualScreenHeight() * 0.5f;
    g_globals.controlList->ForEach([&](HUDControl* control) {
        auto* button = dynamic_cast<MenuButton*>(control);
        // Buttons already asked to be removed are left out along with hidden and disabled ones.
        if (!button || !button->m_visible || !button->m_touchEnabled || button->m_removeRequested)
            return;
        const Vector3 at = button->GetScreenPosition();
        // Positions are measured from the middle of the screen, hence the half sizes: at a width
        // of 480, x must lie strictly between -240 and 240.
        if (std::fabs(at.x) < halfWidth && std::fabs(at.y) < halfHeight)
            buttons.push_back(button);
    });
    return buttons;
}

MenuButton* SoakPlayer::PickButton()
{
    std::vector<MenuButton*> buttons = TouchableButtons();
    const MenuButton* titleQuit = g_globals.mainScreen ? g_globals.mainScreen->m_quitButton : nullptr;
    // Without a title quit button no number is drawn. If quit was the only button, the list is now
    // empty and Act idles instead.
    if (titleQuit && Uniform(0.0f, 1.0f) >= kQuitTaken)
        std::erase(buttons, titleQuit);
    if (buttons.empty())
        return nullptr;
    // UniformInt includes both ends, so the upper one is the last index; an empty list would make
    // it -1.
    return buttons[static_cast<std::size_t>(UniformInt(0, static_cast<int>(buttons.size()) - 1))];
}

void SoakPlayer::SteerAcross(MenuButton* button)
{
    // A little off the centre, as a hand would.
    Vector3 at = button->GetScreenPosition();
    at.x += Uniform(-12.0f, 12.0f);
    at.y += Uniform(-12.0f, 12.0f);
    if (button->IsPlain())
        m_driver.Tap(at);
    else
        m_driver.SwipeAcross(at, Uniform(40.0f, 100.0f));
}

void SoakPlayer::RandomSwipe()
{
    const Vector3 from = RandomPoint(10.0f);
    const Vector3 to = RandomPoint(10.0f);
    m_driver.Swipe(from, to, UniformInt(2, 12));
}

void SoakPlayer::RandomTap() { m_driver.Tap(RandomPoint(10.0f)); }

void SoakPlayer::Idle(int frames) { m_driver.Frames(frames); }

Vector3 SoakPlayer::RandomPoint(float margin)
{
    // The margin must stay below half the screen, or the range handed to Uniform would be upside
    // down.
    const float halfWidth = GetVirtualScreenWidth() * 0.5f - margin;
    const float halfHeight = GetVirtualScreenHeight() * 0.5f - margin;
    // Braces fix the order of the two draws, x before y; as plain call arguments they could be
    // drawn in either order, and a seed would not play the same everywhere.
    return Vector3{Uniform(-halfWidth, halfWidth), Uniform(-halfHeight, halfHeight), 0.0f};
}
