/*
 * Writes DDS files into a mounted temporary folder and loads them by name, first through a loader
 * and then through the shared cache. A loader counts its locks and gives the same data to each
 * holder. The cache shares one texture for as long as somebody holds it, and a failed request is
 * not remembered, so a later one can succeed.
 */
#include "TextureTestSupport.h"

#include "engine/resources/TextureCache.h"
#include "engine/resources/TextureFactory.h"
#include "engine/resources/TextureFileWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Brimsel;
using namespace Brimsel::TextureFileFormat;
using Bytes = std::vector<std::uint8_t>;

class TextureFilesTest : public TextureDeviceTest {
protected:
    void Write(const std::string& name, const Bytes& bytes)
    {
        WriteBytes(m_folder / name, std::string(bytes.begin(), bytes.end()));
    }
    // 4 x 2 pixels of 4 bytes make the 32; the fill value tells one version of a file from the
    // next.
    static Bytes Image(std::uint8_t fill)
    {
        return WriteDDSFile(*DescribeDds(TextureFormat::A8R8G8B8, 4, 2), Bytes(32, fill));
    }

    // Declared before the mount, which is initialised from its path and destroyed first.
    TempFolder m_folder;
    MountedFolder m_mounted{m_folder.Path()};
};

TEST_F(TextureFilesTest, LoaderHoldsTheFileOnlyWhileLocked)
{
    Write("textures/logo.dds", Image(7));
    EXPECT_FALSE(CreateTextureLoader("textures/missing.dds"));
    SmartPtr<TextureLoader> loader = CreateTextureLoader("textures/logo.dds");
    ASSERT_TRUE(loader);
    EXPECT_STREQ(loader->GetName().GetText(), "(TextureLoader)textures/logo.dds");

    TextureSource::Data* first = loader->Lock();
    ASSERT_NE(first, nullptr);
    // A nested lock returns the same pointer and adds to the count, so it needs an Unlock of its
    // own.
    EXPECT_EQ(loader->Lock(), first);
    EXPECT_EQ(loader->GetLockCount(), 2);
    loader->Unlock(nullptr);  // not the held data: ignored
    EXPECT_EQ(loader->GetLockCount(), 2);
    loader->Unlock(first);
    loader->Unlock(first);
    EXPECT_EQ(loader->GetLockCount(), 0);

    // A file no reader accepts locks to nothing and leaves the count at 0.
    Write("textures/junk.dds", Bytes(40, 0xEE));
    SmartPtr<TextureLoader> junk = CreateTextureLoader("textures/junk.dds");
    // Making a loader only needs the file to exist; its content is judged at Lock.
    ASSERT_TRUE(junk);
    EXPECT_EQ(junk->Lock(), nullptr);
    EXPECT_EQ(junk->GetLockCount(), 0);
}

TEST_F(TextureFilesTest, CacheSharesOneTextureWhateverTheCaseAndSlashes)
{
    Write("textures/Back_Icon.dds", Image(1));
    TextureCache& cache = TextureCache::Instance();
    SmartPtr<Texture> first = cache.GetTexture("textures/back_icon.dds");
    ASSERT_TRUE(first);
    // first is still held here, which is what keeps the texture shared between these requests.
    EXPECT_EQ(cache.GetTexture("TEXTURES\\Back_Icon.DDS").Get(), first.Get());
    EXPECT_EQ(cache.GetTexture("Textures/BACK_icon.dds").Get(), first.Get());
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(first->height, 2);

    // Once every holder let go, the next request reads the file again.
    first.Reset();
    Write("textures/Back_Icon.dds", Image(2));
    SmartPtr<Texture> again = cache.GetTexture("textures/back_icon.dds");
    ASSERT_TRUE(again);
    // The fill of 2 proves that the pixels come from the rewritten file and not from the texture
    // released above.
    EXPECT_EQ(static_cast<Texture2D&>(*again).GetDeviceTexture()->LevelData(0), Bytes(32, 2));
}

TEST_F(TextureFilesTest, MissingOrUnreadableFilesGiveNullAndAreTriedAgain)
{
    TextureCache& cache = TextureCache::Instance();
    EXPECT_FALSE(cache.GetTexture("textures/later.dds"));
    Write("textures/later.dds", Image(3));
    EXPECT_TRUE(cache.GetTexture("textures/later.dds"));

    Bytes cut = Image(3);
    // 100 bytes do not even cover the 128-byte header.
    cut.resize(100);
    Write("textures/short.dds", cut);
    EXPECT_FALSE(cache.GetTexture("textures/short.dds"));
    EXPECT_FALSE(cache.GetTexture("../outside.dds"));
    EXPECT_FALSE(cache.GetTexture(nullptr));
}

}  // namespace
