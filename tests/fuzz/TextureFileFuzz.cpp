// A texture file as the game loads one: looked up through the file layer,
// offered to every reader, and made into a texture on a null device. The
// decoded image is walked as well.
#include "engine/render/DisplayManager.h"
#include "engine/resources/TextureFactory.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/fuzz/TextureWalk.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
    Brimsel::DisplayManagerPC::Instance().SetDevice(&device);
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile("fuzz.tex", {data, size});
    Brimsel::SmartPtr<Brimsel::TextureLoader> loader = Brimsel::CreateTextureLoader("fuzz.tex");
    if (!loader)
        return 0;
    if (Brimsel::TextureSourceData* image = loader->Lock()) {
        Fuzz::WalkTextureLevels(*image);
        loader->Unlock(image);
    }
    Brimsel::SmartPtr<Brimsel::Texture> texture =
        Brimsel::CreateTextureFromSource(Brimsel::SmartPtr<Brimsel::TextureSource>(loader));
    if (texture) {
        Fuzz::Use(static_cast<const Brimsel::TextureInfo&>(*texture));
        Fuzz::Use(texture->HasAlpha());
        Fuzz::Use(texture->GetDeviceTexture() != nullptr);
        texture->Bind();
        texture->Unbind();
    }
    Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
    return 0;
}
