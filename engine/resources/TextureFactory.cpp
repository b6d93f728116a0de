/*
 * Makes loaders from file names and textures from sources. CreateTextureFromSource looks at the
 * image's kind under its own lock, and the texture's constructor locks the same source again
 * inside it.
 */
#include "engine/resources/TextureFactory.h"

#include "engine/files/FileSystemList.h"
#include "engine/resources/Texture2D_D3D9.h"

namespace Brimsel {

SmartPtr<TextureLoader> CreateTextureLoader(const HashedString& name)
{
    if (!FileSystemList::Exists(0, name.GetText()))
        return nullptr;
    return SmartPtr<TextureLoader>(new TextureLoader(name));
}

SmartPtr<Texture> CreateTextureFromSource(const SmartPtr<TextureSource>& source)
{
    if (!source)
        return nullptr;
    TextureSource::Data* data = source->Lock();
    if (data == nullptr) {
        source->Unlock(data);
        return nullptr;
    }
    SmartPtr<Texture> texture;
    // Made while the source is still locked, so that a file is read only once.
    if (data->info.kind == kTextureKind2D)
        texture = CreateTexture2D(source);
    // TextureLoader counts its locks, so the decoded image survives the constructor's unlock and
    // can be freed only here.
    source->Unlock(data);
    return texture;
}

SmartPtr<Texture2D> CreateTexture2D(const SmartPtr<TextureSource>& source)
{
    if (!source)
        return nullptr;
    return SmartPtr<Texture2D>(new D3D9::Texture2D_D3D9(source));
}

}  // namespace Brimsel
