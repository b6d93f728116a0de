#include "engine/app/SystemManager.h"
#include "game/app/Game.h"
#include "game/app/GameGlobals.h"

#include <cstring>

namespace {

std::uint8_t LanguageOfLocale(const char* locale)
{
    struct LocaleLanguage {
        const char* locale;
        std::uint8_t language;
    };
    static constexpr LocaleLanguage kTable[] = {
        {"fr", 2}, {"de", 4}, {"es", 3}, {"zh", 13}, {"zh-Hant", 13}, {"it", 5}, {"ko", 11}, {"ja", 12},
    };
    for (const LocaleLanguage& entry : kTable) {
        if (std::strcmp(locale, entry.locale) == 0)
            return entry.language;
    }
    return 0;
}

}  // namespace

void Game::MountFileSystems(const char*, const char*) {}

void Game::Init(int, char**)
{
    ClearGameGlobals();
    g_globals.language = LanguageOfLocale(GetLocale());
    SetPlatform("PC");
    SetCommandLineFlag(true);
    SetUpGame();
}

void SetUpGame()
{
    g_systemManager.Init();
}

void TearDownGame()
{
    g_systemManager.Shutdown();
}
