#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/DeviceResource.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureSource.h"

#include <cstdint>
#include <memory>

namespace Brimsel::D3D9 {
// A texture over a source: uploads the source's pixels into a device texture
// and uploads them again, whole, whenever the source announces a change.
class Texture2D_D3D9 final : public Texture2D, public DeviceResource {
public:
    static constexpr std::uint32_t kPoolManaged = 1;

    // Subscribes to the source's events, takes the image's description and
    // makes the device texture as soon as a device is ready.
    explicit Texture2D_D3D9(const SmartPtr<TextureSource>& source, std::uint32_t requestedLevels = 0);
    ~Texture2D_D3D9() override;
    Texture2D_D3D9(const Texture2D_D3D9&) = delete;
    Texture2D_D3D9& operator=(const Texture2D_D3D9&) = delete;

    void Bind() override;
    void Unbind() override;
    void OnDeviceLost() override;
    void OnDeviceRestored() override;

    std::shared_ptr<Platform::Texture2D> GetDeviceTexture() const override { return m_deviceTexture; }
    void Recreate() override;
    void Create() override;
    void ReleaseDeviceTexture() override;
    bool IsCreated() const override { return m_deviceTexture != nullptr; }

    std::uint32_t GetPool() const { return m_pool; }
    const SmartPtr<TextureSource>& GetSource() const { return m_source; }

private:
    void OnSourceChanged();
    void OnSourceRegionChanged(TextureRegion region);

    std::shared_ptr<Platform::Texture2D> m_deviceTexture;
    std::uint32_t m_pool = 0;
    std::uint32_t m_requestedLevels = 0;
    SmartPtr<TextureSource> m_source;
    Delegate0<void> m_changedListener;
    Delegate1<void, TextureRegion> m_regionListener;
};

}  // namespace Brimsel::D3D9
