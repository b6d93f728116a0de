/*
 * Keeps one shared background picture: loading replaces it, using "gb_game" for a null name, and
 * releasing drops only the reference held here.
 */
#include "game/progress/items/GameBackground.h"

#include "game/shared/NamedTexture.h"

namespace {

Brimsel::SmartPtr<Brimsel::Texture>& Current()
{
    static Brimsel::SmartPtr<Brimsel::Texture> background;
    return background;
}

}  // namespace

void LoadGameBackground(const char* name) { Current() = LoadTextureByName(name != nullptr ? name : "gb_game"); }

Brimsel::SmartPtr<Brimsel::Texture> GetGameBackground() { return Current(); }

void ReleaseGameBackground() { Current() = nullptr; }
