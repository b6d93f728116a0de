/*
 * Checks how many levels of an image are used, how many rows each level has, and how rows are
 * copied when source and destination pitches differ. The first three tests feed the helpers
 * hand-made values. The last two build a texture file in memory, read it back and pass level 0
 * through UploadLevel, which joins row count, level lookup and row copy. The destination is a
 * plain byte vector, so no device is needed.
 */
#include "engine/resources/TextureLevels.h"

#include "engine/resources/DDSTextureData.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/ProceduralImage.h"
#include "engine/resources/Tex2Data.h"
#include "engine/resources/TextureFileWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Brimsel;
using namespace Brimsel::TextureFileFormat;

TEST(TextureLevels, LevelCountIsLimitedByChainAndImage)
{
    TextureInfo image;
    image.width = 256;
    image.height = 64;
    image.mipLevels = 10;
    // The longer side decides: 256 halves to 1 in eight steps, which gives 9 levels.
    EXPECT_EQ(FullMipChainLength(256, 64), 9u);
    // A request of 0 means as many as possible, here the smaller of the full chain (9) and the
    // image's own count (10).
    EXPECT_EQ(ChooseLevelCount(0, image), 9u);
    EXPECT_EQ(ChooseLevelCount(3, image), 3u);
    image.mipLevels = 2;
    EXPECT_EQ(ChooseLevelCount(0, image), 2u);
    EXPECT_EQ(ChooseLevelCount(5, image), 2u);
    image.mipLevels = 0;  // a DDS file that ended before its first level
    EXPECT_EQ(ChooseLevelCount(0, image), 0u);
    EXPECT_EQ(FullMipChainLength(1, 1), 1u);
}

TEST(TextureLevels, RowsCountBlocksForDxtAndKeepPartialBlockRows)
{
    const PixelFormat dxt = PixelFormatOf(TextureFormat::DXT1);
    const PixelFormat plain = PixelFormatOf(TextureFormat::A8R8G8B8);
    struct Case {
        PixelFormat format;
        std::uint32_t height, level, rows;
    };
    // The height is halved once per level but never drops below 1, then DXT rounds up to blocks of
    // four: 12 at level 1 is 6 pixels, so 2 rows. Plain 4 at level 5 is held at 1.
    const std::vector<Case> cases = {
        {dxt, 4, 0, 1},  {dxt, 4, 2, 1},  {dxt, 64, 0, 16},   {dxt, 64, 4, 1},  {dxt, 6, 0, 2},
        {dxt, 12, 1, 2}, {dxt, 10, 0, 3}, {plain, 64, 0, 64}, {plain, 6, 1, 3}, {plain, 4, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelRowCount(c.format, c.height, c.level), c.rows)
            << "family " << int(c.format.family) << " height " << c.height << " level " << c.level;
}

TEST(TextureLevels, RowCopyFollowsThePitch)
{
    const std::vector<std::uint8_t> source = {1, 2, 3, 4, 5, 6};

    // Same layout: one piece.
    std::vector<std::uint8_t> tight(6, 0);
    // No source pitch is passed; it follows from length and rows: 6 bytes over 2 rows is 3 per
    // row, equal to the destination pitch.
    EXPECT_EQ(CopyLevelRows(tight.data(), 3, source.data(), source.size(), 2, kFamilyUncompressed), LevelCopy::Whole);
    EXPECT_EQ(tight, source);

    // A wider pitch leaves the padding alone.
    std::vector<std::uint8_t> padded(8, 0xee);
    EXPECT_EQ(CopyLevelRows(padded.data(), 4, source.data(), source.size(), 2, kFamilyUncompressed),
              LevelCopy::RowByRow);
    EXPECT_EQ(padded, (std::vector<std::uint8_t>{1, 2, 3, 0xee, 4, 5, 6, 0xee}));

    // A narrower pitch cuts each row.
    std::vector<std::uint8_t> narrow(4, 0);
    EXPECT_EQ(CopyLevelRows(narrow.data(), 2, source.data(), source.size(), 2, kFamilyUncompressed),
              LevelCopy::RowByRow);
    EXPECT_EQ(narrow, (std::vector<std::uint8_t>{1, 2, 4, 5}));

    // A compressed level of the wrong size is not copied at all.
    std::vector<std::uint8_t> blocks(8, 0);
    // Cutting or padding would break up compressed blocks, so 6 bytes against a row of 8 leave the
    // destination at its zeros.
    EXPECT_EQ(CopyLevelRows(blocks.data(), 8, source.data(), source.size(), 1, kFamilyDxt), LevelCopy::Skipped);
    EXPECT_EQ(blocks, std::vector<std::uint8_t>(8, 0));
}

// Fills a destination level the way a device upload would, with a tight pitch.
std::vector<std::uint8_t> UploadLevel(const TextureSourceData& data, std::uint32_t level, std::size_t pitch)
{
    // The copy's result is not returned; a skipped copy shows up as a buffer of zeros.
    const std::uint32_t rows = LevelRowCount(data.info.pixelFormat, data.info.height, level);
    std::vector<std::uint8_t> destination(rows * pitch, 0);
    std::size_t length = 0;
    const std::uint8_t* bytes = data.GetLevel(0, level, length);
    CopyLevelRows(destination.data(), pitch, bytes, length, rows, data.info.pixelFormat.family);
    return destination;
}

TEST(TextureLevels, MultiLevelTex2UploadsUnsheared)
{
    const PixelFormat format = PixelFormatOf(TextureFormat::A8R8G8B8);
    const ProceduralImage top = MakeGradient(8, 4, 0xff000000, 0xffff0000, 0xff00ff00, 0xff0000ff);
    std::vector<std::uint8_t> payload = PackPixels(format, top.pixels);
    const std::vector<std::uint8_t> level0 = payload;
    // The smaller levels add 32 + 8 + 4 bytes to the 128 of level 0. If level 0 were handed out
    // with all 172, its 4 rows would be taken as 43 bytes instead of 32 and each later row would
    // start too far on.
    payload.resize(payload.size() + 4 * 2 * 4 + 2 * 1 * 4 + 1 * 1 * 4, 0x5a);  // three smaller levels
    const std::vector<std::uint8_t> file = WriteTex2File({Tex2::kClassUncompressed | 8, 3, 2, 4, 8, 4}, payload);
    const auto data = ReadTex2(file);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->info.mipLevels, 1);
    EXPECT_EQ(UploadLevel(*data, 0, 8 * 4), level0);
}

TEST(TextureLevels, DxtLevelWithPartialBlockRowIsUploaded)
{
    // 8 x 6 pixels: 2 x 2 blocks, the second block row half used.
    std::vector<std::uint8_t> blocks(32);
    // Distinct non-zero values make a lost or shifted block row visible.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint8_t>(i + 1);
    const auto description = DescribeDds(TextureFormat::DXT1, 8, 6);
    ASSERT_TRUE(description);
    const auto data = ReadDDS(WriteDDSFile(*description, blocks));
    ASSERT_NE(data, nullptr);
    // Two blocks of 8 bytes make a pitch of 16, and 6 pixels round up to 2 block rows, so all 32
    // bytes must arrive.
    EXPECT_EQ(UploadLevel(*data, 0, 2 * 8), blocks);
}

}  // namespace
