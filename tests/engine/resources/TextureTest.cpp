/*
 * Creates textures from memory blocks and from files built in memory, then compares what a
 * recording device holds with the source bytes. Small helpers make the image description, the
 * source and the block data; CreateTexture2D or CreateTextureFromSource turns a source into a
 * texture, and GetDeviceTexture gives access to the uploaded levels. The fixture puts a device
 * into the display manager for the length of a test, while other cases start without one or use
 * one without S3TC. A memory block source reads the caller's pixels again on later uploads, so the
 * tests keep those buffers alive.
 */
#include "TextureTestSupport.h"

#include "engine/resources/DDSFormat.h"
#include "engine/resources/DxtDecoder.h"
#include "engine/resources/LittleEndian.h"
#include "engine/resources/MemoryBlockTextureSource.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/ProceduralImage.h"
#include "engine/resources/Texture2D_D3D9.h"
#include "engine/resources/TextureFactory.h"
#include "engine/resources/TextureFileReader.h"
#include "engine/resources/TextureFileWriter.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/support/DisplayDeviceScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

namespace {

using namespace Brimsel;
using namespace Brimsel::TextureFileFormat;
using Bytes = std::vector<std::uint8_t>;

// The visible image size starts equal to the stored size; a test that needs them to differ changes
// it afterwards.
TextureInfo InfoOf(TextureFormat format, std::uint16_t width, std::uint16_t height, std::uint16_t levels = 1)
{
    TextureInfo info;
    info.pixelFormat = PixelFormatOf(format);
    info.width = width;
    info.height = height;
    info.mipLevels = levels;
    info.imageWidth = width;
    info.imageHeight = height;
    return info;
}

// The cast is unchecked: the texture must be non-null and must really be the D3D9 class.
D3D9::Texture2D_D3D9& AsDevice(const SmartPtr<Texture2D>& texture)
{
    return static_cast<D3D9::Texture2D_D3D9&>(*texture);
}

// Gives null when the reader rejects the bytes, so tests can tell a refused file from a refused
// texture.
SmartPtr<TextureSource> SourceOfFile(const Bytes& file)
{
    auto data = ReadTextureFile(file);
    return data ? SmartPtr<TextureSource>(new DecodedSource(std::move(data))) : nullptr;
}

// The count is in bytes, not blocks. Values wrap at 256 (byte 8 is 239, byte 9 is 12), and because
// 29 is odd the pattern repeats only after 256 bytes, so swapped blocks are noticed.
Bytes DxtBlocks(std::size_t count)
{
    Bytes blocks(count);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint8_t>(i * 29 + 7);
    return blocks;
}

using TextureTest = TextureDeviceTest;

TEST_F(TextureTest, MemoryBlockUploadsItsPixelsAndAlphaFollowsTheFormat)
{
    struct Case {
        TextureFormat format;
        bool hasAlpha;
    };
    // Two corners are partly transparent, so the formats with alpha have varying alpha to carry.
    const ProceduralImage image = MakeGradient(16, 8, 0x80ff0000, 0xff00ff00, 0x400000ff, 0xffffffff);
    for (const Case c : {Case{TextureFormat::A8R8G8B8, true}, Case{TextureFormat::X8R8G8B8, false},
                         Case{TextureFormat::R5G6B5, false}, Case{TextureFormat::A4R4G4B4, true}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const Bytes pixels = PackPixels(PixelFormatOf(c.format), image.pixels);
        TextureInfo info = InfoOf(c.format, 16, 8);
        // The visible width is smaller than the stored 16 and must reach the texture unchanged,
        // without narrowing the upload.
        info.imageWidth = 13;
        SmartPtr<Texture2D> texture =
            CreateTexture2D(SmartPtr<TextureSource>(new MemoryBlockTextureSource(pixels.data(), info, pixels.size())));
        ASSERT_TRUE(texture);
        ASSERT_TRUE(texture->IsCreated());
        EXPECT_EQ(texture->HasAlpha(), c.hasAlpha);
        EXPECT_EQ(texture->imageWidth, 13u);
        EXPECT_EQ(AsDevice(texture).GetPool(), D3D9::Texture2D_D3D9::kPoolManaged);
        const auto device = texture->GetDeviceTexture();
        // For these formats the device's enum value is one above the engine's, so the two can't be
        // compared directly.
        EXPECT_EQ(static_cast<int>(device->GetFormat()), static_cast<int>(c.format) + 1);
        EXPECT_EQ(device->LevelData(0), pixels);

        texture->Bind();
        // Bind uses stage 0, and Unbind must leave that stage empty.
        EXPECT_EQ(m_device.GetTexture(0), device);
        texture->Unbind();
        EXPECT_FALSE(m_device.GetTexture(0));
    }
}

TEST_F(TextureTest, LevelsAreLimitedToAFullChain)
{
    const Bytes pixels(256 * 64 * 4, 0x5a);
    // The description claims 10 levels, but a width of 256 allows 9.
    const TextureInfo info = InfoOf(TextureFormat::A8R8G8B8, 256, 64, 10);
    SmartPtr<Texture2D> texture =
        CreateTexture2D(SmartPtr<TextureSource>(new MemoryBlockTextureSource(pixels.data(), info, pixels.size())));
    ASSERT_TRUE(texture->IsCreated());
    const auto device = texture->GetDeviceTexture();
    // Stops the test here on a wrong count, since level 8 is read next.
    ASSERT_EQ(device->GetLevelCount(), 9u);
    // Every level of a memory block is the whole block; each is cut to its rows.
    EXPECT_EQ(device->LevelData(8), Bytes(4, 0x5a));
}

TEST_F(TextureTest, AnImageWithoutADeviceFormatMakesNoDeviceTexture)
{
    TextureInfo info = InfoOf(TextureFormat::A8R8G8B8, 8, 8);
    // InfoOf starts from a TextureFormat, so the PVRTC format is put in afterwards. The texture
    // object is still made and only its device texture is absent.
    info.pixelFormat = MakePixelFormat(kFamilyPvrtc, 4);
    const Bytes pixels(32, 1);
    SmartPtr<Texture2D> texture =
        CreateTexture2D(SmartPtr<TextureSource>(new MemoryBlockTextureSource(pixels.data(), info, pixels.size())));
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->IsCreated());

    // Binding it clears stage 0 rather than leaving another texture there.
    const Bytes other(16, 2);
    // Stage 0 has to be occupied first; otherwise the final check would pass even if Bind did
    // nothing.
    SmartPtr<Texture2D> bound = CreateTexture2D(SmartPtr<TextureSource>(
        new MemoryBlockTextureSource(other.data(), InfoOf(TextureFormat::A8R8G8B8, 2, 2), other.size())));
    bound->Bind();
    ASSERT_TRUE(m_device.GetTexture(0));
    texture->Bind();
    EXPECT_FALSE(m_device.GetTexture(0));
}

TEST_F(TextureTest, ADeviceTextureIsNeverLargerThanItsBytesFill)
{
    // Headers that claim 16384 x 16384 over a few kilobytes.
    const Bytes few(64 * 1024, 0x21);
    const SmartPtr<TextureSource> sources[] = {
        SmartPtr<TextureSource>(
            new MemoryBlockTextureSource(few.data(), InfoOf(TextureFormat::A8R8G8B8, 16384, 16384), few.size())),
        SmartPtr<TextureSource>(
            new MemoryBlockTextureSource(few.data(), InfoOf(TextureFormat::DXT1, 16384, 16384), few.size())),
        SourceOfFile([&] {
            // A pitch of 4 bytes makes the whole of few one level.
            Bytes file = WriteDDSFile(*DescribeDds(TextureFormat::A8R8G8B8, 16384, 1, 1), few);
            // The file is written as 16384 x 1, which needs exactly the 65536 bytes given, and the
            // header is then patched in place. With a pitch of 4, 16384 rows also come to 65536
            // bytes, although one real row of pixels would need that much alone.
            LittleEndian::WriteU32(file.data() + Dds::kFlagsField, Dds::kFlagPitch);
            LittleEndian::WriteU32(file.data() + Dds::kPitchField, 4);
            LittleEndian::WriteU32(file.data() + Dds::kHeightField, 16384);
            return file;
        }()),
    };
    for (const SmartPtr<TextureSource>& source : sources) {
        // The source itself must exist, which shows that the file was read and that the refusal
        // comes when the device texture is made.
        ASSERT_TRUE(source);
        SmartPtr<Texture2D> texture = CreateTexture2D(source);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(texture->IsCreated());
    }
}

TEST_F(TextureTest, ChangesOfTheSourceUploadTheWholeImageAgain)
{
    Bytes pixels(4 * 4 * 4, 0x11);
    // The raw pointer is kept for the notify calls, which SmartPtr<TextureSource> doesn't offer by
    // its type; held is the owner and keeps the source alive after the textures are gone.
    auto* source = new MemoryBlockTextureSource(pixels.data(), InfoOf(TextureFormat::A8R8G8B8, 4, 4), pixels.size());
    SmartPtr<TextureSource> held(source);
    SmartPtr<Texture2D> first = CreateTexture2D(held);
    SmartPtr<Texture2D> second = CreateTexture2D(held);

    std::fill(pixels.begin(), pixels.end(), 0x22);
    // The call names a small region while every pixel has changed, so uploading just that region
    // would leave old 0x11 bytes and fail the comparison.
    source->NotifyRegionChanged(1, 1, 1, 1);
    EXPECT_EQ(first->GetDeviceTexture()->LevelData(0), pixels);
    EXPECT_EQ(second->GetDeviceTexture()->LevelData(0), pixels);

    std::fill(pixels.begin(), pixels.end(), 0x33);
    source->NotifyChanged();
    EXPECT_EQ(first->GetDeviceTexture()->LevelData(0), pixels);

    // A texture that is gone no longer listens.
    first.Reset();
    second.Reset();
    // Both textures had subscribed to the source. A handler left behind would be called by the
    // last NotifyChanged on a destroyed texture.
    EXPECT_EQ(source->Changed().Count(), 0u);
    EXPECT_EQ(source->RegionChanged().Count(), 0u);
    source->NotifyChanged();
}

TEST_F(TextureTest, DxtLevelsWhoseHeightIsNotAMultipleOfFourKeepTheirLastBlockRow)
{
    // 8 x 6 DXT1 with two levels: 2 x 2 blocks, then 4 x 3 in one block.
    const Bytes blocks = DxtBlocks(32 + 8);
    SmartPtr<TextureSource> source = SourceOfFile(WriteDDSFile(*DescribeDds(TextureFormat::DXT1, 8, 6, 2), blocks));
    ASSERT_TRUE(source);
    SmartPtr<Texture> texture = CreateTextureFromSource(source);
    ASSERT_TRUE(texture);
    const auto device = static_cast<Texture2D&>(*texture).GetDeviceTexture();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetFormat(), Platform::TextureFormat::DXT1);
    // Rounding 6 rows down to one block row would upload only the first 16 of these 32 bytes.
    EXPECT_EQ(device->LevelData(0), Bytes(blocks.begin(), blocks.begin() + 32));
    EXPECT_EQ(device->LevelData(1), Bytes(blocks.begin() + 32, blocks.end()));
    EXPECT_FALSE(texture->HasAlpha());
}

TEST_F(TextureTest, ASourceIsLockedOnceForTheWholeCreation)
{
    auto* source =
        new DecodedSource(ReadTextureFile(WriteDDSFile(*DescribeDds(TextureFormat::A8R8G8B8, 2, 2), Bytes(16, 9))));
    SmartPtr<TextureSource> held(source);
    SmartPtr<Texture> texture = CreateTextureFromSource(held);
    ASSERT_TRUE(texture);
    // DecodedSource counts nested locks as well, hence 2 for a single creation; the equal unlock
    // count shows that each lock was given back.
    EXPECT_EQ(source->locks, 2);  // the kind check, and the upload nested inside it
    EXPECT_EQ(source->unlocks, 2);
}

TEST_F(TextureTest, VolumeAndCubeFilesGiveNoTexture)
{
    for (const std::uint32_t caps2 : {Dds::kCaps2CubeMap | 0xFC00u, Dds::kCaps2Volume}) {
        DdsDescription description = *DescribeDds(TextureFormat::A8R8G8B8, 4, 4);
        description.caps2 = caps2;
        // A cube map needs six faces of 4 x 4 x 4 = 64 bytes, a volume of depth 2 needs two
        // slices, so the payload is 384 or 128 bytes.
        std::size_t faces = caps2 == Dds::kCaps2Volume ? 2 : 6;
        if (caps2 == Dds::kCaps2Volume)
            description.depth = 2;
        SmartPtr<TextureSource> source = SourceOfFile(WriteDDSFile(description, Bytes(64 * faces, 3)));
        // Reading succeeds for both kinds; it is the factory that turns them down.
        ASSERT_TRUE(source) << caps2;
        EXPECT_FALSE(CreateTextureFromSource(source)) << caps2;
    }
    EXPECT_FALSE(CreateTextureFromSource(nullptr));
    EXPECT_FALSE(CreateTexture2D(nullptr));
}

TEST(TextureWithoutDevice, IsMadeButNotCreatedAndBindsNothing)
{
    // A plain TEST is used because the fixture would install a device. The scope sets the display
    // manager to none.
    const DisplayDeviceScope noDevice(nullptr);
    Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    const Bytes pixels(8 * 4 * 4, 1);
    SmartPtr<Texture2D> texture = CreateTexture2D(SmartPtr<TextureSource>(
        new MemoryBlockTextureSource(pixels.data(), InfoOf(TextureFormat::X8R8G8B8, 8, 4), pixels.size())));
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->IsCreated());
    // Both calls have to do nothing when there is no device to bind to.
    texture->Bind();
    texture->Unbind();
    // What the image is does not wait for a device.
    EXPECT_EQ(texture->width, 8u);
    EXPECT_EQ(texture->height, 4u);
    EXPECT_FALSE(texture->HasAlpha());

    // A device that comes makes it, as does one that is ready again.
    RecordingDevice device;
    // Setting the device creates the waiting texture at once from its source, so pixels must still
    // be alive here.
    display.SetDevice(&device);
    EXPECT_TRUE(texture->IsCreated());
    display.SetDeviceReady(false);
    // Made while the device is present but not ready, this one has to wait just as if there were
    // no device.
    SmartPtr<Texture2D> second = CreateTexture2D(SmartPtr<TextureSource>(
        new MemoryBlockTextureSource(pixels.data(), InfoOf(TextureFormat::X8R8G8B8, 8, 4), pixels.size())));
    EXPECT_FALSE(second->IsCreated());
    // Becoming ready creates the waiting texture, and the earlier one must be usable afterwards
    // too.
    display.SetDeviceReady(true);
    EXPECT_TRUE(second->IsCreated());
    EXPECT_TRUE(texture->IsCreated());
}

class TextureWithoutS3tcTest : public TextureDeviceTest {
protected:
    // Passing false builds the recording device without S3TC support, so compressed formats must
    // be converted before upload.
    TextureWithoutS3tcTest() : TextureDeviceTest(false) {}
};

TEST_F(TextureWithoutS3tcTest, DxtIsDecodedToA8R8G8B8)
{
    // The variant is the number DecodeDxt expects, and blockBytes is the size of one 4 x 4 block.
    struct Case {
        TextureFormat format;
        std::uint8_t variant;
        std::size_t blockBytes;
    };
    for (const Case c :
         {Case{TextureFormat::DXT1, 1, 8}, Case{TextureFormat::DXT3, 3, 16}, Case{TextureFormat::DXT5, 5, 16}}) {
        SCOPED_TRACE(c.variant);
        // 8 x 6, two levels: 4 blocks, then 1.
        const Bytes blocks = DxtBlocks(5 * c.blockBytes);
        SmartPtr<Texture> texture =
            CreateTextureFromSource(SourceOfFile(WriteDDSFile(*DescribeDds(c.format, 8, 6, 2), blocks)));
        ASSERT_TRUE(texture);
        const auto device = static_cast<Texture2D&>(*texture).GetDeviceTexture();
        ASSERT_TRUE(device);
        EXPECT_EQ(device->GetFormat(), Platform::TextureFormat::A8R8G8B8);
        const std::span<const std::uint8_t> all(blocks);
        // Level 0 takes the first four blocks, 32 bytes for DXT1 and 64 for the others; the rest
        // is the single block of level 1.
        const std::vector<std::uint32_t> level0 = DecodeDxt(c.variant, 8, 6, all.first(4 * c.blockBytes));
        const std::vector<std::uint32_t> level1 = DecodeDxt(c.variant, 4, 3, all.subspan(4 * c.blockBytes));
        // The sizes must match before memcmp reads both buffers: 8 x 6 pixels are 192 bytes, and 4
        // x 3 at level 1 are 48.
        ASSERT_EQ(device->LevelData(0).size(), level0.size() * 4);
        EXPECT_EQ(std::memcmp(device->LevelData(0).data(), level0.data(), level0.size() * 4), 0);
        ASSERT_EQ(device->LevelData(1).size(), level1.size() * 4);
        EXPECT_EQ(std::memcmp(device->LevelData(1).data(), level1.data(), level1.size() * 4), 0);
    }
}

}  // namespace
