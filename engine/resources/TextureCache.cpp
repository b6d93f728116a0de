/*
 * Finds textures by a hash of their path and, on a miss, loads them through the texture factory.
 */
#include "engine/resources/TextureCache.h"

#include "engine/core/NameHash.h"
#include "engine/resources/TextureFactory.h"

TextureCache& TextureCache::Instance()
{
    static TextureCache cache;
    return cache;
}

Brimsel::SmartPtr<Brimsel::Texture> TextureCache::GetTexture(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const std::uint32_t key = HashPathLower(path);
    const auto found = m_textures.find(key);
    if (found != m_textures.end()) {
        // The strong reference is taken before the test, so the texture cannot go away between the
        // check and the return.
        Brimsel::SmartPtr<Brimsel::Texture> alive = found->second.Lock();
        if (alive)
            return alive;
    }
    Brimsel::SmartPtr<Brimsel::Texture> texture = LoadTexture(path);
    // Replaces an expired entry under the same key.
    m_textures[key] = texture;
    return texture;
}

Brimsel::SmartPtr<Brimsel::Texture> TextureCache::LoadTexture(const char* path)
{
    if (path == nullptr)
        return nullptr;
    return Brimsel::CreateTextureFromSource(Brimsel::CreateTextureLoader(path));
}
