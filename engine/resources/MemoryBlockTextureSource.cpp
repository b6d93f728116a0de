/*
 * Wraps the borrowed block in one member data object that every Lock returns, so locking copies
 * nothing and Unlock has nothing to release.
 */
#include "engine/resources/MemoryBlockTextureSource.h"

namespace Brimsel {

MemoryBlockTextureSource::MemoryBlockTextureSource(const std::uint8_t* pixels, const TextureInfo& info,
                                                   std::size_t length)
    : m_data(pixels, info, length)
{}

HashedString MemoryBlockTextureSource::GetName() const { return "<MemoryBlockTextureSource>"; }

}  // namespace Brimsel
