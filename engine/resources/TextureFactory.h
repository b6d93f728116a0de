#pragma once

#include "engine/core/HashedString.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureLoader.h"
#include "engine/resources/TextureSource.h"

namespace Brimsel {

// Null when no mounted file system has a file of that name.
SmartPtr<TextureLoader> CreateTextureLoader(const HashedString& name);
// A 2-D texture over the source, or null when the source has no image or
// holds a volume or cube map. The source is read once.
SmartPtr<Texture> CreateTextureFromSource(const SmartPtr<TextureSource>& source);
// A texture over the source whatever it holds; null for a null source.
SmartPtr<Texture2D> CreateTexture2D(const SmartPtr<TextureSource>& source);

}  // namespace Brimsel
