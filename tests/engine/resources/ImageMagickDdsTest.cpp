/*
 * Hands a small picture to an outside converter, loads the resulting DDS through the texture cache
 * and compares the device's pixels with the picture. The fixture writes source.pam into a mounted
 * temporary folder, so Convert can put its output beside it and ask the cache for the bare file
 * name. A test that replaces m_image has to write source.pam again before it calls Convert. Where
 * the converter is not installed, the tests are skipped.
 */
#include "TextureTestSupport.h"

#include "engine/render/PixelFormat.h"
#include "engine/resources/ProceduralImage.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TextureFactory.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// DDS files written by an independent tool, ImageMagick's convert, load with
// the pixels they were made from.
namespace {

using namespace Brimsel;

constexpr std::uint32_t kWidth = 8;
constexpr std::uint32_t kHeight = 4;

// Other programs may also be called convert, so a clean exit is not enough: the output must name
// ImageMagick.
bool RealConvertAvailable()
{
    FILE* pipe = ::popen("convert -version 2>/dev/null", "r");
    if (pipe == nullptr)
        return false;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    return ::pclose(pipe) == 0 && output.find("ImageMagick") != std::string::npos;
}

// A PAM image with alpha, the picture handed to convert.
std::string PamOf(const ProceduralImage& image)
{
    std::string pam = "P7\nWIDTH " + std::to_string(image.width) + "\nHEIGHT " + std::to_string(image.height) +
        "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    // PAM wants red, green, blue, alpha, while the word has alpha on top: 0xC0F0A000 becomes F0 A0
    // 00 C0.
    for (const std::uint32_t argb : image.pixels) {
        pam += static_cast<char>((argb >> 16) & 0xFF);
        pam += static_cast<char>((argb >> 8) & 0xFF);
        pam += static_cast<char>(argb & 0xFF);
        pam += static_cast<char>(argb >> 24);
    }
    return pam;
}

class ImageMagickDdsTest : public TextureDeviceTest {
protected:
    ImageMagickDdsTest() : TextureDeviceTest(false) {}

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so neither the base set-up nor the test body runs.
        if (!RealConvertAvailable())
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        TextureDeviceTest::SetUp();
        WriteBytes(m_folder / "source.pam", PamOf(m_image));
    }
    // Null when convert made no file.
    SmartPtr<Texture> Convert(const std::string& name, const std::string& options)
    {
        // The paths are quoted against spaces; the options stay bare because the shell must split
        // them into several arguments.
        const std::string command =
            "convert '" + (m_folder / "source.pam") + "' " + options + " '" + (m_folder / name) + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            return nullptr;
        return TextureCache::Instance().GetTexture(name.c_str());
    }

    // Reads pixel i as a little-endian word, comparable with the picture's ARGB. The top byte is
    // cast before the shift because it would otherwise promote to a signed int, which has no room
    // for 0x80 << 24.
    static std::uint32_t Word(const std::vector<std::uint8_t>& level, std::size_t i)
    {
        return level[i * 4] | (level[i * 4 + 1] << 8) | (level[i * 4 + 2] << 16) |
            (static_cast<std::uint32_t>(level[i * 4 + 3]) << 24);
    }

    // Must be declared before m_mounted, whose initialiser uses its path; members are destroyed in
    // reverse, so the mount goes first.
    TempFolder m_folder;
    MountedFolder m_mounted{m_folder.Path()};
    ProceduralImage m_image = MakeGradient(kWidth, kHeight, 0xFF102030u, 0xC0F0A000u, 0x8000FF80u, 0xFFFFFFFFu);
};

TEST_F(ImageMagickDdsTest, UncompressedFileLoadsItsExactPixels)
{
    SmartPtr<Texture> texture = Convert("plain.dds", "-define dds:compression=none -define dds:mipmaps=0");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, kWidth);
    EXPECT_EQ(texture->height, kHeight);
    EXPECT_TRUE(texture->HasAlpha());
    const auto device = static_cast<Texture2D&>(*texture).GetDeviceTexture();
    ASSERT_TRUE(device);
    ASSERT_EQ(device->GetFormat(), Platform::TextureFormat::A8R8G8B8);
    const std::vector<std::uint8_t>& level = device->LevelData(0);
    ASSERT_EQ(level.size(), kWidth * kHeight * 4);
    for (std::size_t i = 0; i < m_image.pixels.size(); ++i)
        EXPECT_EQ(Word(level, i), m_image.pixels[i]) << "pixel " << i;
}

TEST_F(ImageMagickDdsTest, Dxt5FileWithMipmapsDecodesToThePicture)
{
    // One colour per 4 x 4 block, so the only loss is the 5:6:5 colour depth.
    m_image = MakeCheckerboard(kWidth, kHeight, 4, 0xFF2040C0u, 0x80E0A020u);
    WriteBytes(m_folder / "source.pam", PamOf(m_image));
    SmartPtr<Texture> texture = Convert("packed.dds", "-define dds:compression=dxt5 -define dds:mipmaps=3");
    ASSERT_TRUE(texture);
    EXPECT_EQ(FindTextureFormat(texture->pixelFormat), TextureFormat::DXT5);
    // The option counts the levels below the first: 8 x 4, then 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(texture->mipLevels, 4);
    const auto device = static_cast<Texture2D&>(*texture).GetDeviceTexture();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetLevelCount(), 4u);
    const std::vector<std::uint8_t>& level = device->LevelData(0);
    // 128 bytes means the device holds decoded pixels, since two DXT5 blocks would take only 32.
    ASSERT_EQ(level.size(), kWidth * kHeight * 4);
    for (std::size_t i = 0; i < m_image.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int expected = static_cast<int>((m_image.pixels[i] >> shift) & 0xFF);
            const int actual = static_cast<int>((Word(level, i) >> shift) & 0xFF);
            // Five-bit steps lie about 8 apart, so the nearest one is within about 4 and the rest
            // is room for rounding.
            EXPECT_NEAR(actual, expected, 8) << "pixel " << i << " shift " << shift;
        }
    }
}

}  // namespace
