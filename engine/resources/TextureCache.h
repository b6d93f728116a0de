#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/core/WeakPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>

// Shares loaded textures by path. Only weak references are kept, so a
// texture that every holder released is loaded again on the next request.
class TextureCache {
public:
    static TextureCache& Instance();

    // The live texture of this path (letter case and slash direction do not
    // matter), else a newly loaded one; null when the file is missing or
    // cannot be decoded.
    Brimsel::SmartPtr<Brimsel::Texture> GetTexture(const char* path);
    // Loads without caching.
    static Brimsel::SmartPtr<Brimsel::Texture> LoadTexture(const char* path);

private:
    TextureCache() = default;

    std::map<std::uint32_t, Brimsel::WeakPtr<Brimsel::Texture>> m_textures;
};
