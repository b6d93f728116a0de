/*
 * Loads and deletes the fonts that the game globals own.
 */
#include "game/hud/HudFonts.h"

#include "engine/text/BitmapFont.h"
#include "game/shared/GameGlobals.h"

namespace {

Brimsel::BitmapFont* LoadFont(const char* path)
{
    auto* font = new Brimsel::BitmapFont;
    font->Load(path);
    return font;
}

// Takes the pointer by reference so that the global itself becomes null, which drawing code tests
// for; deleting a null font does nothing.
void DeleteFont(Brimsel::BitmapFont*& font)
{
    delete font;
    font = nullptr;
}

}  // namespace

void LoadSharedFonts()
{
    // Makes a repeated load free the old fonts first. This drops the silver font too, which
    // returns with the next CoinCounter::Init.
    UnloadSharedFonts();
    g_globals.mainFont = LoadFont("fonts/font_zestrel.fnt");
    g_globals.numbersFont = LoadFont("fonts/zestrel_numbers.fnt");
    g_globals.blueNumbersFont = LoadFont("fonts/zestrel_numbers_blue2.fnt");
    g_globals.arcadeResultsFont = LoadFont("fonts/arcade_results_numbers.fnt");
}

void UnloadSharedFonts()
{
    DeleteFont(g_globals.mainFont);
    DeleteFont(g_globals.numbersFont);
    DeleteFont(g_globals.blueNumbersFont);
    DeleteFont(g_globals.arcadeResultsFont);
    DeleteFont(g_globals.silverNumbersFont);
}
