// The resident memory of the whole game after one CLASSIC round: the title,
// the mode choice, the round played with a swipe across the middle now and
// then until the game is over, and the results shown. On the null backends
// unless ZESTREL_VIDEO and ZESTREL_AUDIO say otherwise: with gl and sdl on
// SDL's offscreen and dummy drivers the drivers' own memory counts too. The
// time is that of the whole round's frames.
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/ui/buttons/MenuButton.h"
#include "tests/game/app/GameDriver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

constexpr int kScreenFrames = 600;
constexpr int kRoundFrames = 60 * 60 * 3;

// The listed button that shows the fruit of the given name, or null.
MenuButton* FruitButton(const char* fruit)
{
    const int type = ScreenServices::GetInstance().FindFruitIndex(fruit);
    MenuButton* found = nullptr;
    g_globals.controlList->ForEach([type, &found](HUDControl* control) {
        auto* button = dynamic_cast<MenuButton*>(control);
        if (!found && button && button->m_fruitType == type)
            found = button;
    });
    return found;
}

// From the title to the results of a CLASSIC round; false where it stalls.
bool PlayOneRound(GameDriver& driver)
{
    if (!driver.RunUntil(kScreenFrames, [] {
            return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown;
        }))
        return false;
    driver.SwipeAcross(g_globals.mainScreen->m_newGameButton->GetScreenPosition());
    if (!driver.RunUntil(kScreenFrames, [] {
            const auto* modes = GameDriver::FindListed<GameModeScreen>();
            return modes != nullptr && modes->m_state == GameModeScreen::MODE_SHOWN;
        }))
        return false;
    MenuButton* classic = FruitButton("watermelon");
    if (!classic)
        return false;
    driver.SwipeAcross(classic->GetScreenPosition());
    if (!driver.RunUntil(kScreenFrames, [] { return !g_globals.menuMode; }))
        return false;

    for (int frame = 0; g_globals.gameOverScreen == nullptr; frame += 30) {
        if (frame > kRoundFrames)
            return false;
        driver.Swipe(Vector3{-200.0f, -40.0f + static_cast<float>(frame % 120), 0.0f},
                     Vector3{200.0f, 40.0f - static_cast<float>(frame % 90), 0.0f});
        driver.Frames(22);
    }
    return driver.RunUntil(kRoundFrames, [] {
        return g_globals.gameOverScreen != nullptr && g_globals.gameOverScreen->m_state == GameOverScreen::kResults;
    });
}

void BM_ResidentAfterOneRound(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZESTREL_VIDEO", "null", 0);
    setenv("ZESTREL_AUDIO", "null", 0);
    std::filesystem::remove_all(ZESTREL_BENCH_SAVES);
    std::filesystem::create_directories(ZESTREL_BENCH_SAVES);
    GameDriver driver(ZESTREL_BENCH_SAVES, ZESTREL_GAMEDATA_DIR);
    driver.presentFrames = std::string_view(std::getenv("ZESTREL_VIDEO")) != "null";
    if (!driver.Start()) {
        state.SkipWithError("the game opened no touch screen");
        return;
    }
    driver.Frame();
    const long atTitle = GameDriver::ResidentKilobytes();
    bool played = true;
    for (auto _ : state)
        played = PlayOneRound(driver);
    const long afterRound = GameDriver::ResidentKilobytes();
    driver.Stop();
    if (!played) {
        state.SkipWithError("the round did not reach its results");
        return;
    }
    state.counters["resident_at_title_MB"] = static_cast<double>(atTitle) / 1024.0;
    state.counters["resident_after_round_MB"] = static_cast<double>(afterRound) / 1024.0;
}

}  // namespace

// One round in one process: the memory of a fresh start is what is measured.
BENCHMARK(BM_ResidentAfterOneRound)->Unit(benchmark::kMillisecond)->Iterations(1);
