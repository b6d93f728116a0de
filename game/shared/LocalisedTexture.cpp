/*
 * Finds a texture's file by probing the mounted files, the language's folder first, and passes the
 * path found to the texture cache. An empty path means not found, and the loader then returns
 * without asking the cache.
 */
#include "game/shared/LocalisedTexture.h"

#include "engine/files/FileHandle.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "game/shared/GameGlobals.h"

namespace {

// Languages that ship their own textures, by language number.
const char* LanguageFolder(std::uint8_t language)
{
    switch (language) {
    case 2: return "fr";
    case 3: return "es";
    case 4: return "de";
    case 5: return "it";
    case 11: return "ko";
    case 12: return "ja";
    case 13: return "zh";
    default: return nullptr;
    }
}

}  // namespace

std::string LocalisedTexturePath(const char* name)
{
    if (!name)
        return {};
    // With language 4, "a.tex" is tried as "textures/de/a.tex", then as "textures/a.tex"; a
    // language without a folder goes straight to the second.
    if (const char* folder = LanguageFolder(g_globals.language)) {
        const std::string localised = std::string("textures/") + folder + "/" + name;
        if (FileHandle::Exists(localised.c_str()))
            return localised;
    }
    const std::string plain = std::string("textures/") + name;
    return FileHandle::Exists(plain.c_str()) ? plain : std::string();
}

Brimsel::SmartPtr<Brimsel::Texture> LoadLocalisedTexture(const char* name)
{
    const std::string path = LocalisedTexturePath(name);
    if (path.empty())
        return {};
    return TextureCache::Instance().GetTexture(path.c_str());
}
