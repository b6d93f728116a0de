// Every screen a player meets, reached by fingers on the touch screen in the
// whole game drawn by OpenGL on SDL's offscreen driver, once in English and
// once in French: one picture of each is kept in the build folder, to be
// looked at. The checks only catch a screen left blank or black.
#include "tests/game/app/WholeGameSession.h"

#include "game/hud/TimeControl.h"
#include "game/menus/dojo/AboutScreen.h"
#include "game/menus/dojo/AchievementsScreen.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/OptionsScreen.h"
#include "game/menus/dojo/ShopListItem.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/menus/gameover/BonusScreen.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/pause/PauseScreen.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/progress/items/ItemInfo.h"
#include "game/progress/items/ItemKind.h"
#include "game/shared/GameMode.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/widgets/ScrollingMenu.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::PackedColour;

// Multiplied into the waits below, so every limit counts game steps and not real time: 20 *
// kSeconds is 1200 frames.
constexpr int kSeconds = 60;  // frames

// Stays empty with a size of zero when the read-back fails, which Drawn reports as its own
// failure.
struct Picture {
    std::vector<PackedColour> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A screen drawn: no one colour covers nearly all of it, and it is not
// mostly black.
testing::AssertionResult Drawn(const Picture& picture)
{
    if (picture.pixels.empty())
        return testing::AssertionFailure() << "nothing was read back";
    // Colours are counted by their low 24 bits, so pixels that differ only in the top byte count
    // as one colour.
    std::map<PackedColour, int> counts;
    int dark = 0;
    for (PackedColour c : picture.pixels) {
        ++counts[c & 0xFFFFFFu];
        // The comparison applies to the sum of the three channels: 10, 12 and 15 make 37 and count
        // as dark, while 20, 20 and 20 make 60 and do not.
        dark += Channel(c, 16) + Channel(c, 8) + Channel(c, 0) < 40 ? 1 : 0;
    }
    int most = 0;
    for (const auto& [colour, count] : counts)
        most = std::max(most, count);
    const auto all = static_cast<double>(picture.pixels.size());
    // On a picture of 640 by 480, which has 307200 pixels, this fails once one colour covers more
    // than 261120 of them. The dark limit below lies at 153600.
    if (most > all * 0.85)
        return testing::AssertionFailure() << "one colour covers " << most * 100.0 / all << "% of the screen";
    if (dark > all * 0.5)
        return testing::AssertionFailure() << dark * 100.0 / all << "% of the screen is black";
    return testing::AssertionSuccess();
}

// A button ready to be cut: fully popped in, with no bomb countdown running. Null is allowed and
// counts as not ready, so a wait can poll a button that has not been made yet. The countdown is
// global, so while it runs no button counts as ready.
bool Popped(const MenuButton* button)
{
    return button != nullptr && button->m_popAngle == MenuButton::kFullPopAngle && g_globals.bombCountdown <= 0.0f;
}

// ForEach visits the whole list, so the test on found keeps the first match and ignores later
// ones. Null when no listed button carries the fruit.
MenuButton* ButtonOfFruit(const char* name)
{
    const int type = ScreenServices::GetInstance().FindFruitIndex(name);
    MenuButton* found = nullptr;
    g_globals.controlList->ForEach([&found, type](HUDControl* control) {
        auto* button = dynamic_cast<MenuButton*>(control);
        if (found == nullptr && button != nullptr && button->m_fruitType == type)
            found = button;
    });
    return found;
}

// Whole fruit in flight inside the screen.
int FruitInView()
{
    // Transformed positions are measured from the middle of the screen, hence half sizes compared
    // with absolute values.
    const float halfWidth = GetVirtualScreenWidth() * 0.5f;
    const float halfHeight = GetVirtualScreenHeight() * 0.5f;
    int seen = 0;
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        const auto* fruit = static_cast<const Fruit*>(entity);
        // Entities in reserve or dead, fruit already cut and fruit still waiting for their throw
        // are in the list too, but would not show as whole fruit in a picture.
        if (entity->HasFlags(kEntityReserve) || entity->HasFlags(kEntityDead) || fruit->m_sliced ||
            fruit->m_throwDelay > 0.0f)
            continue;
        const Vector3 at = g_globals.camera->TransformPoint(entity->m_position, false, true);
        // The margin of 30 units keeps out fruit cut off by the edge: with a half width of 240,
        // the centre must lie less than 210 from the middle.
        seen += std::fabs(at.x) < halfWidth - 30.0f && std::fabs(at.y) < halfHeight - 30.0f ? 1 : 0;
    }
    return seen;
}

// Plays one long session per language. Each leg of the tour starts from the title and leads back
// to it, so the legs depend on one another's ends and their order can change only if that holds.
// Polling helpers wait until a screen is ready, Cut and Tap move on, and Take keeps the picture.
class ScreenGalleryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Opened only to learn whether the machine can draw offscreen. A skip in SetUp keeps the
        // test body from running, and the probe is destroyed on return, before the session starts
        // its own display.
        OffscreenDevice probe = OpenOffscreenDevice(64, 64, "screen gallery probe");
        if (!probe.device)
            GTEST_SKIP() << probe.failure;
    }

    // The whole tour in the language the player's locale names.
    void Tour(const char* locale, const std::string& language)
    {
        // Both variables are set before the session starts, so that the game finds them while
        // starting, and they last until the tour returns.
        const ScopedEnv video("ZESTREL_VIDEO", "gl");
        const ScopedEnv named("LC_ALL", locale);
        m_language = language;
        session.Start();
        // A fatal check returns only from the function it stands in. The wrapper ends the tour as
        // well, so that no leg starts from a screen the one before never reached.
        ASSERT_NO_FATAL_FAILURE(Title());
        ASSERT_NO_FATAL_FAILURE(Dojo());
        ASSERT_NO_FATAL_FAILURE(ClassicRound());
        ASSERT_NO_FATAL_FAILURE(TimedRound("banana", "arcade"));
        ASSERT_NO_FATAL_FAILURE(TimedRound("apple_red", "zen"));
    }

    // The next frame drawn and read back before it is shown, kept as
    // gallery_<language>_<name>.png.
    Picture Take(const char* name)
    {
        // Steps the game by hand instead of through the session, because the picture has to be
        // read between Render and EndFrame. Each call therefore also moves the game on by one
        // step.
        Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
        Game* game = session.GetRunningGame();
        game->Update(GameDriver::kStep);
        display.BeginFrame();
        game->Render(GameDriver::kStep);
        Picture picture;
        Platform::GraphicsDevice* device = display.GetDevice();
        // Not fatal: the fatal checks of GoogleTest need a function returning void, and this one
        // returns the picture. The frame is still ended below, so BeginFrame keeps its partner.
        EXPECT_NE(device, nullptr) << "the game drew on no device";
        if (device != nullptr) {
            EXPECT_TRUE(device->ReadBackBuffer(picture.pixels, picture.width, picture.height));
        }
        display.EndFrame();
        const std::string path = std::string(ZESTREL_PICTURE_DIR) + "/gallery_" + m_language + "_" + name + ".png";
        // Written before the picture is judged, so a screen that fails the check can still be
        // looked at.
        EXPECT_TRUE(WritePng(path, picture.pixels, picture.width, picture.height)) << path;
        EXPECT_TRUE(Drawn(picture)) << name;
        return picture;
    }

    // Returns a result instead of asserting, so that the caller's ASSERT_TRUE stops the caller and
    // its message names what was missing. The frame count is an upper limit: the wait ends as soon
    // as the condition holds.
    testing::AssertionResult WaitFor(const char* what, int frames, const std::function<bool()>& done)
    {
        if (session.RunUntil(frames, done))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << what << " never came";
    }

    // The position is read after the wait, once the button stands where it will be cut. The
    // pointer is captured by value, so a null button never becomes ready and the wait runs out
    // instead of reaching the swipe.
    void Cut(const MenuButton* button)
    {
        ASSERT_TRUE(session.RunUntil(10 * kSeconds, [button] { return Popped(button); })) << "a button never popped in";
        session.SwipeAcross(button->m_position);
    }

    // Waits for all three buttons, not just the screen's state, since they may still be popping in
    // when the state is reached. The screen is fetched anew on each poll because it may not exist
    // yet.
    void TitleSettled()
    {
        ASSERT_TRUE(WaitFor("the title", 20 * kSeconds, [] {
            const MainScreen* title = g_globals.mainScreen;
            return title != nullptr && title->m_state == MainScreen::kShown && Popped(title->m_newGameButton) &&
                Popped(title->m_dojoButton) && Popped(title->m_quitButton);
        }));
    }

    void Title()
    {
        ASSERT_NO_FATAL_FAILURE(TitleSettled());
        // Two seconds more, for whatever still moves once the buttons are in.
        session.Frames(2 * kSeconds);
        const Picture title = Take("title");
        // The name's words stand in the top third in orange and green.
        int coloured = 0;
        for (std::uint32_t y = 0; y < title.height / 3; ++y) {
            for (std::uint32_t x = 0; x < title.width; ++x) {
                const PackedColour c =
                    PixelAt(title.pixels, static_cast<int>(title.width), static_cast<int>(x), static_cast<int>(y));
                // Shifts 16, 8 and 0 pick red, green and blue. A pixel of 240, 150, 40 passes as
                // orange, and one of 60, 180, 50 as green, being more than 30 above both others.
                const bool orange = Channel(c, 16) > 200 && Channel(c, 8) > 110 && Channel(c, 0) < 90;
                const bool green = Channel(c, 8) > Channel(c, 16) + 30 && Channel(c, 8) > Channel(c, 0) + 30;
                coloured += orange || green ? 1 : 0;
            }
        }
        // Half a percent of the whole picture, though only its top third is searched: more than
        // 1536 pixels at 640 by 480.
        EXPECT_GT(coloured, static_cast<int>(title.width * title.height / 200)) << "the title's words are missing";
    }

    // Serves both as the condition of a wait and as the way to get the screen: null until the hub
    // is shown and its shop and back buttons can be cut.
    static DojoScreen* ShownDojo()
    {
        DojoScreen* dojo = GameDriver::FindListed<DojoScreen>();
        const bool shown = dojo != nullptr && dojo->m_state == DojoScreen::DOJO_SHOWN && Popped(dojo->m_shopButton) &&
            Popped(dojo->m_backButton);
        return shown ? dojo : nullptr;
    }

    // Also asks that no dojo is listed, so a title coming up behind a hub that is still leaving
    // does not count. Only the dojo button is checked, as that is the one OpenDojo cuts.
    static bool TitleReady()
    {
        const MainScreen* title = g_globals.mainScreen;
        return GameDriver::FindListed<DojoScreen>() == nullptr && title != nullptr &&
            title->m_state == MainScreen::kShown && Popped(title->m_dojoButton);
    }

    // The hub, back from one of its pages or opened from the title.
    DojoScreen* OpenDojo()
    {
        // Either screen may come: the shop's back bomb leads to the title, while the hub may
        // return by itself after another page.
        EXPECT_TRUE(session.RunUntil(20 * kSeconds, [] { return ShownDojo() != nullptr || TitleReady(); }))
            << "neither the dojo nor the title came back";
        // Cuts the title's button only when the hub is not already up.
        if (ShownDojo() == nullptr && TitleReady())
            session.SwipeAcross(g_globals.mainScreen->m_dojoButton->m_position);
        DojoScreen* dojo = nullptr;
        // The assignment inside the condition leaves the screen in dojo when the wait ends. If it
        // never comes, null is returned and the caller's check stops the tour.
        EXPECT_TRUE(session.RunUntil(20 * kSeconds, [&dojo] { return (dojo = ShownDojo()) != nullptr; }))
            << "the dojo never came";
        return dojo;
    }

    // Each of the dojo's pages in turn, and back to the title.
    void Dojo()
    {
        DojoScreen* dojo = OpenDojo();
        ASSERT_NE(dojo, nullptr);
        session.Frames(kSeconds / 2);
        Take("dojo");
        ASSERT_NO_FATAL_FAILURE(Shop(*dojo));

        // Fetched again after every page, since the pointer from before the visit may no longer
        // name the listed screen.
        ASSERT_NE(dojo = OpenDojo(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Cut(dojo->m_optionsButton));
        OptionsScreen* options = nullptr;
        // Captured by reference, so the screen found by the last poll is the one used after the
        // wait.
        ASSERT_TRUE(WaitFor("the options page", 20 * kSeconds, [&options] {
            options = GameDriver::FindListed<OptionsScreen>();
            return options != nullptr && options->m_state == OptionsScreen::OPTIONS_SHOWN &&
                Popped(options->m_applyButton) && Popped(options->m_backButton);
        }));
        Take("options");
        ASSERT_NO_FATAL_FAILURE(Cut(options->m_backButton));

        ASSERT_NE(dojo = OpenDojo(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Cut(dojo->m_aboutButton));
        AboutScreen* about = nullptr;
        ASSERT_TRUE(WaitFor("the about page", 20 * kSeconds, [&about] {
            about = GameDriver::FindListed<AboutScreen>();
            return about != nullptr && about->m_state == AboutScreen::ABOUT_SHOWN && Popped(about->m_backButton);
        }));
        // A second for the page's contents to settle before the picture.
        session.Frames(kSeconds);
        Take("about");
        ASSERT_NO_FATAL_FAILURE(Cut(about->m_backButton));

        ASSERT_NE(dojo = OpenDojo(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Cut(dojo->m_achievementsButton));
        AchievementsScreen* achievements = nullptr;
        ASSERT_TRUE(WaitFor("the achievements page", 20 * kSeconds, [&achievements] {
            achievements = GameDriver::FindListed<AchievementsScreen>();
            return achievements != nullptr && achievements->m_state == AchievementsScreen::ACHIEVEMENTS_SHOWN &&
                Popped(achievements->m_backButton);
        }));
        session.Frames(kSeconds);
        Take("achievements");
        ASSERT_NO_FATAL_FAILURE(Cut(achievements->m_backButton));

        ASSERT_TRUE(
            WaitFor("the dojo or the title", 20 * kSeconds, [] { return ShownDojo() != nullptr || TitleReady(); }));
        // The hub's back button is cut only if the hub is what came back; from the title there is
        // nothing left to leave.
        if ((dojo = ShownDojo()) != nullptr) {
            ASSERT_NO_FATAL_FAILURE(Cut(dojo->m_backButton));
        }
        ASSERT_NO_FATAL_FAILURE(TitleSettled());
    }

    // The blades as the shop opens, then a background chosen; its back bomb
    // leads to the title.
    void Shop(DojoScreen& dojo)
    {
        ASSERT_NO_FATAL_FAILURE(Cut(dojo.m_shopButton));
        ShopScreen* shop = nullptr;
        // The list is read last, after the pointer and state tests have passed. It must be
        // settled, or the picture would catch the rows still sliding.
        ASSERT_TRUE(WaitFor("the shop", 20 * kSeconds, [&shop] {
            shop = GameDriver::FindListed<ShopScreen>();
            return shop != nullptr && shop->m_state == ShopScreen::SHOP_READY && Popped(shop->m_backButton) &&
                shop->m_list->m_settled;
        }));
        session.Frames(kSeconds / 2);
        Take("shop_blades");
        // The first background row other than bg_plain is kept. Rows without an item are passed
        // over by the null test, which has to come before the item's fields are read.
        const ShopListItem* background = nullptr;
        for (const ScrollingMenuItem* item : shop->m_list->m_items) {
            const auto* row = static_cast<const ShopListItem*>(item);
            if (background == nullptr && row->m_item != nullptr && row->m_item->m_kind == kBackgroundKind &&
                row->m_item->m_name != "bg_plain")
                background = row;
        }
        ASSERT_NE(background, nullptr) << "the shop lists no background";
        // The x comes from the list and the y from the row, so the finger lands on the list at
        // that row's height.
        session.Tap(Vector3{shop->m_list->m_position.x, background->m_position.y, 0.0f});
        // Waits for the selection and for the list to come to rest, so the chosen row stands still
        // in the picture.
        ASSERT_TRUE(WaitFor("the background's row", 10 * kSeconds, [shop, background] {
            return shop->m_selectedRow == background && shop->m_list->m_settled;
        }));
        session.Frames(kSeconds / 2);
        Take("shop_backgrounds");
        ASSERT_NO_FATAL_FAILURE(Cut(shop->m_backButton));
        // Waits only until the shop is gone. The next OpenDojo waits for the title itself to be
        // ready.
        ASSERT_TRUE(WaitFor("the title after the shop", 20 * kSeconds,
                            [] { return GameDriver::FindListed<ShopScreen>() == nullptr; }));
    }

    // All the traces of the menus must be gone: the slide has to reach exactly 0, and the mode
    // choice and any earlier game-over screen must have left.
    static bool RoundInPlay()
    {
        return !g_globals.menuMode && !g_globals.paused && g_globals.menuSlide == 0.0f &&
            GameDriver::FindListed<GameModeScreen>() == nullptr && g_globals.gameOverScreen == nullptr;
    }

    // From the title to the mode choice and into the round of that fruit,
    // with some fruit in the air.
    void StartRound(const char* fruit, const char* name, bool pictureOfModes)
    {
        ASSERT_NO_FATAL_FAILURE(TitleSettled());
        ASSERT_NO_FATAL_FAILURE(Cut(g_globals.mainScreen->m_newGameButton));
        // The sign slides in towards 1, and the wait asks for nearly the full way so the picture
        // shows it in place.
        ASSERT_TRUE(WaitFor("the mode choice", 10 * kSeconds, [] {
            const GameModeScreen* modes = GameDriver::FindListed<GameModeScreen>();
            return modes != nullptr && modes->m_state == GameModeScreen::MODE_SHOWN && modes->m_signSlide > 0.999f;
        }));
        MenuButton* button = nullptr;
        // Looked up again on each poll, since the button may be listed only later. The last one
        // found is kept in button for the swipe.
        ASSERT_TRUE(WaitFor("the mode's fruit", 10 * kSeconds,
                            [&button, fruit] { return Popped(button = ButtonOfFruit(fruit)); }));
        if (pictureOfModes) {
            session.Frames(kSeconds / 2);
            Take("mode_choice");
        }
        session.SwipeAcross(button->m_position);
        // Two whole fruit must be in view, so the picture shows a round being played and not an
        // empty board.
        ASSERT_TRUE(WaitFor("the round", 20 * kSeconds, [] { return RoundInPlay() && FruitInView() >= 2; }));
        // The temporary string lives until the call has returned, so the pointer stays valid while
        // the picture is named and written.
        Take((std::string(name) + "_round").c_str());
    }

    // The game-over screen with its retry fruit and quit bomb up.
    void WaitForResults()
    {
        // The results must be recorded and both buttons popped in, so that QuitToTitle can cut the
        // bomb straight away.
        ASSERT_TRUE(WaitFor("the results", 60 * kSeconds, [] {
            const GameOverScreen* over = g_globals.gameOverScreen;
            return over != nullptr && over->m_state == GameOverScreen::kResults && over->m_resultsRecorded &&
                Popped(over->m_retryButton) && Popped(over->m_quitButton);
        }));
        session.Frames(kSeconds);
    }

    // To be called only while the game-over screen exists. It waits until that pointer is null
    // again, which RoundInPlay needs before the next round can count as begun.
    void QuitToTitle()
    {
        ASSERT_NO_FATAL_FAILURE(Cut(g_globals.gameOverScreen->m_quitButton));
        ASSERT_TRUE(
            WaitFor("the title after the results", 20 * kSeconds, [] { return g_globals.gameOverScreen == nullptr; }));
    }

    void ClassicRound()
    {
        ASSERT_NO_FATAL_FAILURE(StartRound("watermelon", "classic", true));
        PauseScreen* pause = PauseScreen::GetInstance();
        ASSERT_NE(pause, nullptr);
        // The button comes in from hidden, and a tap made sooner could miss it.
        ASSERT_TRUE(WaitFor("the pause button", 5 * kSeconds, [pause] { return pause->m_buttonHidden == 0.0f; }));
        session.Tap(pause->m_pauseButton->m_position);
        ASSERT_TRUE(
            WaitFor("the pause", 5 * kSeconds, [pause] { return pause->m_state == PauseScreen::PAUSE_PAUSED; }));
        session.Frames(kSeconds / 2);
        Take("pause");
        // The same button resumes the round, so it is tapped a second time.
        session.Tap(pause->m_pauseButton->m_position);
        ASSERT_TRUE(WaitFor("the resumed round", 5 * kSeconds, [] { return !g_globals.paused; }));
        // Missed fruit end the round.
        ASSERT_TRUE(WaitFor("the game over", 120 * kSeconds, [] { return g_globals.gameOverScreen != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(WaitForResults());
        Take("game_over");
        ASSERT_NO_FATAL_FAILURE(QuitToTitle());
    }

    // A round on the clock, cut short: a player's minute adds nothing to
    // the pictures.
    void TimedRound(const char* fruit, const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(StartRound(fruit, name, false));
        ASSERT_NE(g_globals.timeControl, nullptr);
        // Only ever shortens the clock: 60 seconds become 4, while 3 left would stay 3.
        g_globals.timeControl->m_timeLeft = std::min(g_globals.timeControl->m_timeLeft, 4.0f);
        ASSERT_TRUE(WaitFor("the end of the round", 60 * kSeconds, [] { return g_globals.gameOverScreen != nullptr; }));
        // Only the arcade round is checked for a bonus board; the zen round goes straight on to
        // the results.
        if (g_globals.gameMode == GameMode::ARCADE) {
            ASSERT_TRUE(WaitFor("the bonus board's total", 30 * kSeconds, [] {
                const BonusScreen* bonus = g_globals.gameOverScreen ? g_globals.gameOverScreen->m_bonusScreen : nullptr;
                // The awards must be filled in and the board's clock half a second past its end
                // time, so the picture shows the finished total.
                return bonus != nullptr && !bonus->m_awards.empty() && bonus->m_clock > bonus->EndTime() + 0.5f;
            }));
            Take((std::string(name) + "_bonus").c_str());
        }
        ASSERT_NO_FATAL_FAILURE(WaitForResults());
        Take((std::string(name) + "_results").c_str());
        ASSERT_NO_FATAL_FAILURE(QuitToTitle());
    }

    // GoogleTest makes a new fixture for each test, so each language plays in a session of its
    // own.
    WholeGameSession session;
    std::string m_language;
};

// The second argument goes into the picture names, which keeps the two languages from overwriting
// each other's files.
TEST_F(ScreenGalleryTest, EveryScreenInEnglish) { Tour("en_GB.UTF-8", "en"); }

TEST_F(ScreenGalleryTest, EveryScreenInFrench) { Tour("fr_FR.UTF-8", "fr"); }

}  // namespace
