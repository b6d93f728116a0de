/*
 * Keeps a device texture filled from a TextureSource. The constructor subscribes to the source's
 * two change events and calls Recreate, and later events end there as well, so all uploading
 * happens in Create. Create locks the source, takes over its description, settles on a level count
 * the data can fill, and copies level by level before unlocking. The object can exist without a
 * device texture, for example until a device is ready.
 */
#include "engine/resources/Texture2D_D3D9.h"

#include "engine/render/DeviceAccess.h"
#include "engine/render/PixelFormat.h"
#include "engine/resources/DxtDecoder.h"
#include "engine/resources/TextureLevels.h"
#include "platform/gfx/GraphicsDevice.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace Brimsel::D3D9 {

namespace {

// Both enumerations follow the rows of the format table; the device's starts
// with Unknown.
Platform::TextureFormat DeviceFormatOf(TextureFormat format)
{
    if (format == TextureFormat::Unknown)
        return Platform::TextureFormat::Unknown;
    return static_cast<Platform::TextureFormat>(static_cast<int>(format) + 1);
}

// Without S3TC a DXT level is decoded here and stored as A8R8G8B8 words,
// whose bytes in memory are that format's layout.
void CopyDecodedLevel(const Platform::LockedLevel& locked, std::uint8_t variant, std::uint32_t width,
                      std::uint32_t height, const std::uint8_t* bytes, std::size_t length)
{
    const std::vector<std::uint32_t> pixels =
        DecodeDxt(variant, width, height, std::span<const std::uint8_t>(bytes, length));
    // An empty result leaves the level unwritten; the caller still unlocks it.
    if (pixels.empty())
        return;
    // Decoded rows are packed while locked rows lie a pitch apart, so each row is copied
    // separately and cut to the locked area. A width of 5 with a pitch of 32 copies 20 bytes per
    // row and leaves 12 untouched.
    const std::size_t rowBytes = std::min<std::size_t>(std::size_t{width} * 4, locked.pitch);
    const std::uint32_t rows = std::min(height, locked.rows);
    auto* destination = static_cast<std::uint8_t*>(locked.bits);
    for (std::uint32_t row = 0; row < rows; ++row)
        std::memcpy(destination + std::size_t{row} * locked.pitch, pixels.data() + std::size_t{row} * width, rowBytes);
}

}  // namespace

Texture2D_D3D9::Texture2D_D3D9(const SmartPtr<TextureSource>& source, std::uint32_t requestedLevels)
    : m_requestedLevels(requestedLevels), m_source(source)
{
    // Both delegates are kept as members so that the destructor can remove the same ones that were
    // added.
    m_changedListener = Delegate0<void>::Callee<Texture2D_D3D9>(this, &Texture2D_D3D9::OnSourceChanged).ToDelegate();
    m_regionListener =
        Delegate1<void, TextureRegion>::Callee<Texture2D_D3D9>(this, &Texture2D_D3D9::OnSourceRegionChanged)
            .ToDelegate();
    if (m_source) {
        m_source->Changed().Add(m_changedListener);
        m_source->RegionChanged().Add(m_regionListener);
    }
    Recreate();
}

Texture2D_D3D9::~Texture2D_D3D9()
{
    ReleaseDeviceTexture();
    // The source is shared and may outlive this texture; a delegate left behind would call into a
    // destroyed object.
    if (m_source) {
        m_source->Changed().Remove(m_changedListener);
        m_source->RegionChanged().Remove(m_regionListener);
    }
}

void Texture2D_D3D9::Bind()
{
    // While there is no device texture this binds null, just as Unbind does.
    if (Platform::GraphicsDevice* device = ReadyDevice())
        device->SetTexture(0, m_deviceTexture);
}

void Texture2D_D3D9::Unbind()
{
    if (Platform::GraphicsDevice* device = ReadyDevice())
        device->SetTexture(0, nullptr);
}

void Texture2D_D3D9::OnDeviceLost()
{
    // The pool stays 0 until Create is about to make a device texture. From then on it is managed,
    // and losing or restoring the device leaves the texture alone.
    if (m_pool == 0)
        ReleaseDeviceTexture();
}

void Texture2D_D3D9::OnDeviceRestored()
{
    // A texture constructed before a device was ready still has pool 0 and gets its device texture
    // here.
    if (m_pool == 0)
        Create();
}

void Texture2D_D3D9::Recreate()
{
    // The release has to come first, because Create returns at once while a device texture exists.
    ReleaseDeviceTexture();
    Create();
}

void Texture2D_D3D9::ReleaseDeviceTexture() { m_deviceTexture.reset(); }

void Texture2D_D3D9::Create()
{
    if (m_deviceTexture || !m_source)
        return;
    TextureSource::Data* data = m_source->Lock();
    if (data == nullptr) {
        // TextureLoader ignores this null, since its Lock has already taken back its own count.
        m_source->Unlock(data);
        return;
    }
    // The description holds without a device; the device texture waits for one.
    const TextureInfo& image = data->info;
    // Fills the whole TextureInfo part of this object, including the width and height used further
    // down.
    static_cast<TextureInfo&>(*this) = image;
    m_hasAlpha = HasAlphaChannel(image.pixelFormat) ? 1 : 0;
    Platform::GraphicsDevice* device = ReadyDevice();
    if (device == nullptr) {
        m_source->Unlock(data);
        return;
    }
    std::uint32_t levels = ChooseLevelCount(m_requestedLevels, image);
    // The device texture is never larger than the image's bytes fill: a
    // header can claim 16384 x 16384 over a few bytes.
    for (std::uint32_t level = 0; level < levels; ++level) {
        // The count stops at the first level that is missing or short. A 4 x 4 image of 32 bits
        // per pixel needs 64, 16 and 4 bytes; if its second level offers only 10, one level is
        // made.
        std::size_t length = 0;
        if (data->GetLevel(0, level, length) == nullptr ||
            length < LevelByteCount(image.pixelFormat, image.width, image.height, level)) {
            levels = level;
            break;
        }
    }
    const TextureFormat format = FindTextureFormat(image.pixelFormat);
    if (levels == 0 || format == TextureFormat::Unknown) {
        m_source->Unlock(data);
        return;
    }
    m_pool = kPoolManaged;

    const std::uint8_t family = image.pixelFormat.family;
    // Only the device format changes when decoding; image.pixelFormat goes on describing the
    // stored bytes.
    const bool decode = family == kFamilyDxt && !device->SupportsS3tc();
    const Platform::TextureFormat deviceFormat = decode ? Platform::TextureFormat::A8R8G8B8 : DeviceFormatOf(format);
    m_deviceTexture = device->CreateTexture(width, height, levels, deviceFormat);
    if (!m_deviceTexture) {
        m_source->Unlock(data);
        return;
    }

    for (std::uint32_t level = 0; level < levels; ++level) {
        Platform::LockedLevel locked;
        // A level that cannot be locked is passed over, without an unlock, and the others are
        // still filled.
        if (!m_deviceTexture->LockLevel(level, locked))
            continue;
        std::size_t length = 0;
        const std::uint8_t* bytes = data->GetLevel(0, level, length);
        if (bytes != nullptr) {
            if (decode) {
                CopyDecodedLevel(locked, image.pixelFormat.variant, LevelExtent(width, level),
                                 LevelExtent(height, level), bytes, length);
            } else {
                // The row count is capped because CopyLevelRows treats rows x pitch as the area it
                // may write.
                const std::uint32_t rows = std::min(LevelRowCount(image.pixelFormat, height, level), locked.rows);
                CopyLevelRows(static_cast<std::uint8_t*>(locked.bits), locked.pitch, bytes, length, rows, family);
            }
        }
        m_deviceTexture->UnlockLevel(level);
    }
    // This may free the pixels, so no pointer from GetLevel may be used after it.
    m_source->Unlock(data);
}

void Texture2D_D3D9::OnSourceChanged() { Recreate(); }

void Texture2D_D3D9::OnSourceRegionChanged(TextureRegion region)
{
    // The region is not used: any change uploads the whole image again.
    (void)region;
    Recreate();
}

}  // namespace Brimsel::D3D9
