#pragma once

#include "engine/core/ReferenceCounter.h"
#include "engine/render/TextureInfo.h"

#include <cstdint>
#include <memory>

namespace Platform {
class Texture2D;
}

namespace Brimsel {

// An image the program draws, held through SmartPtr. Its TextureInfo is the
// description of the image it was last made from.
class Texture : public ReferenceCounter, public TextureInfo {
public:
    ~Texture() override;

    // The device texture behind this texture; null when it has none.
    virtual std::shared_ptr<Platform::Texture2D> GetDeviceTexture() const { return nullptr; }
    // Sets this texture on stage 0 (none when it has no device texture).
    virtual void Bind() = 0;
    // Sets stage 0 to none.
    virtual void Unbind() = 0;

    // Device-reset hooks; device textures survive resets, so these do
    // nothing once a texture is made.
    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestored() {}

    bool HasAlpha() const { return m_hasAlpha != 0; }

protected:
    Texture() = default;

    std::uint8_t m_hasAlpha = 1;
};

// A two-dimensional texture with a device texture behind it.
class Texture2D : public Texture {
public:
    std::shared_ptr<Platform::Texture2D> GetDeviceTexture() const override = 0;
    // Drops the device texture and makes it again from the source.
    virtual void Recreate() = 0;
    virtual void Create() = 0;
    virtual void ReleaseDeviceTexture() = 0;
    virtual bool IsCreated() const = 0;
};

}  // namespace Brimsel
