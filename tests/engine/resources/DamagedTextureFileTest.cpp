/*
 * Builds one well-formed file per format in memory, damages copies of it by overwriting header
 * fields or shortening the bytes, and hands them to the readers. The helpers take the file by
 * value, so calls nest to change several fields while the good file stays intact for the next
 * case. The first test expects null from ReadTextureFile. The second calls ReadDDS directly, where
 * a short file can still give a texture, and compares the levels and slices that remain with
 * counts worked out from the file's length.
 */
#include "engine/resources/DDSFormat.h"
#include "engine/resources/DDSTextureData.h"
#include "engine/resources/LittleEndian.h"
#include "engine/resources/Tex1Data.h"
#include "engine/resources/Tex2Data.h"
#include "engine/resources/TextureFileReader.h"
#include "engine/resources/TextureFileWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Damaged and hostile texture files: each is refused, or cut down to what it
// really holds, without reading past its end or allocating what it only
// claims. Run under the sanitizers.
namespace {

using namespace Brimsel;
using namespace Brimsel::TextureFileFormat;
using Bytes = std::vector<std::uint8_t>;

// Writes four bytes through a raw pointer, so offset + 4 must not pass the end of the file. Cases
// that both cut and patch therefore keep the 128 header bytes.
Bytes Patched(Bytes file, std::size_t offset, std::uint32_t value)
{
    LittleEndian::WriteU32(file.data() + offset, value);
    return file;
}

// A length above the file's size would pad with zeros instead of cutting.
Bytes Truncated(Bytes file, std::size_t length)
{
    file.resize(length);
    return file;
}

Bytes PatchedByte(Bytes file, std::size_t offset, std::uint8_t value)
{
    file[offset] = value;
    return file;
}

// 16 x 16 A8R8G8B8, 3 levels: 1024 + 256 + 64 bytes.
Bytes GoodDds() { return WriteDDSFile(*DescribeDds(TextureFormat::A8R8G8B8, 16, 16, 3), Bytes(1024 + 256 + 64, 0x33)); }

// Log2 sizes 2 and 2 give 4 x 4 pixels of 4 bytes: 64 after a 16-byte header.
Bytes GoodTex2() { return WriteTex2File({Tex2::kClassUncompressed | 8, 2, 2, 1, 4, 4}, Bytes(64, 0x44)); }

Bytes GoodTex1() { return WriteTex1File({2, 2, 1, 4, 4}, Bytes(64, 0x55)); }

TEST(DamagedTextureFile, RefusedFiles)
{
    struct Case {
        std::string name;
        Bytes file;
    };
    const Bytes dds = GoodDds();
    const Bytes tex2 = GoodTex2();
    const Bytes tex1 = GoodTex1();
    // Several numbers sit right at a limit. Pixels start at byte 128, so 128 + 1023 is one byte
    // short of the first level and leaves nothing to keep. A 4 x 4 chain runs 4, 2, 1, so a level
    // count of 4 is one too many. A Tex1 log2 width of 3 claims 8 x 4 x 4 = 128 bytes where 64 are
    // held.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"dds header cut", Truncated(dds, 127)},
        {"dds bad magic, not an engine file either", Patched(dds, 0, 0x20534443)},
        {"dds unknown fourcc",
         Patched(Patched(dds, Dds::kPixelFlagsField, Dds::kPixelFourCC), Dds::kFourCCField,
                 Dds::FourCC('D', 'X', '1', '0'))},
        {"tex2 header only", Truncated(tex2, 16)},
        {"tex2 one byte short", Truncated(tex2, tex2.size() - 1)},
        {"tex2 one byte long",
         [&] {
             Bytes longer = tex2;
             longer.push_back(0);
             return longer;
         }()},
        {"tex2 more levels than a chain", PatchedByte(tex2, Tex2::kLevelCountField, 4)},
        {"tex2 class without a bit depth", Patched(tex2, Tex2::kFormatCodeField, 0x408)},
        {"tex2 log2 width 16", PatchedByte(tex2, Tex2::kLog2WidthField, 16)},
        {"tex2 log2 height 200", PatchedByte(tex2, Tex2::kLog2HeightField, 200)},
        {"tex2 log2 width 64", PatchedByte(tex2, Tex2::kLog2WidthField, 64)},
        {"dds first level cut", Truncated(dds, 128 + 1023)},
        {"dds no pixels", Truncated(dds, 128)},
        {"dds largest sizes", Patched(Patched(dds, Dds::kWidthField, 0xffff), Dds::kHeightField, 0xffff)},
        {"dds largest sizes and depth",
         Patched(Patched(Patched(dds, Dds::kWidthField, 0xffff), Dds::kHeightField, 0xffff), Dds::kDepthField, 0xffff)},
        {"dds huge bit count", Patched(dds, Dds::kBitCountField, 0xffffffff)},
        {"dds huge pitch", Patched(Patched(dds, Dds::kFlagsField, Dds::kFlagPitch), Dds::kPitchField, 0xffffffff)},
        {"dds huge linear size",
         Patched(Patched(dds, Dds::kFlagsField, Dds::kFlagLinearSize), Dds::kPitchField, 0xffffffff)},
        // Every level 0 bytes long, so all would count as held.
        {"dds 16384 square header alone with pitch 0",
         Patched(Patched(Patched(Patched(Truncated(dds, 128), Dds::kFlagsField, Dds::kFlagPitch), Dds::kPitchField, 0),
                         Dds::kWidthField, 16384),
                 Dds::kHeightField, 16384)},
        {"dds height 0 with a pitch",
         Patched(Patched(Patched(Truncated(dds, 128), Dds::kFlagsField, Dds::kFlagPitch), Dds::kHeightField, 0),
                 Dds::kPitchField, 64)},
        {"tex1 header only", Truncated(tex1, 12)},
        {"tex1 lying size", PatchedByte(tex1, Tex1::kLog2WidthField, 3)},
        {"tex1 pixel type 18", PatchedByte(tex1, Tex1::kPixelTypeField, 18)},
        {"tex1 log2 width 16", PatchedByte(tex1, Tex1::kLog2WidthField, 16)},
        {"tex1 any-length type with log2 255",
         PatchedByte(PatchedByte(tex1, Tex1::kPixelTypeField, 12), Tex1::kLog2HeightField, 255)},
        {"tex1 log2 32 wraps to a small size",
         PatchedByte(PatchedByte(tex1, Tex1::kLog2WidthField, 32), Tex1::kLog2HeightField, 32)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTextureFile(c.file), nullptr) << c.name;
}

TEST(DamagedTextureFile, DdsKeepsOnlyWhatTheFileHolds)
{
    struct Case {
        std::string name;
        Bytes file;
        std::uint16_t levels;
        std::uint16_t depth;
    };
    const Bytes dds = GoodDds();
    // Two levels of four slices: 16 bytes a slice at 2 x 2, then 4 bytes at 1 x 1, 80 in all. The
    // slice count is not halved with the size.
    auto volume = *DescribeDds(TextureFormat::A8R8G8B8, 2, 2, 2);
    volume.depth = 4;
    volume.caps2 = Dds::kCaps2Volume;
    const Bytes volumeFile = WriteDDSFile(volume, Bytes(4 * 16 + 4 * 4, 1));
    // Only whole levels and slices count. With a claimed depth of 0xffff, the 1344 pixel bytes
    // hold one slice of 1024, hence one level of depth 1. The volume cut by 5 bytes has 11 left
    // for its second level, two slices of 4, and both levels are then held to depth 2. With pitch
    // 64 and height 4 the heights run 4, 2, 1, 0, so the chain stops at 3 levels.
    const std::vector<Case> cases = {
        {"complete", dds, 3, 1},
        {"last level cut", Truncated(dds, dds.size() - 1), 2, 1},
        {"second level cut", Truncated(dds, 128 + 1024 + 255), 1, 1},
        {"mip count past the chain", Patched(dds, Dds::kMipCountField, 12), 3, 1},
        {"mip count huge", Patched(dds, Dds::kMipCountField, 0xffffffff), 3, 1},
        {"levels whose height shifts to 0 end the chain",
         Patched(Patched(Patched(Patched(dds, Dds::kFlagsField, Dds::kFlagPitch), Dds::kPitchField, 64),
                         Dds::kHeightField, 4),
                 Dds::kMipCountField, 5),
         3, 1},
        {"depth claims more slices", Patched(dds, Dds::kDepthField, 0xffff), 1, 1},
        {"volume complete", volumeFile, 2, 4},
        {"volume second level short of slices", Truncated(volumeFile, volumeFile.size() - 5), 2, 2},
        {"volume first level short of slices", Truncated(volumeFile, 128 + 3 * 16 + 15), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = ReadDDS(c.file);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->info.mipLevels, c.levels);
        EXPECT_EQ(data->info.depth, c.depth);
        EXPECT_EQ(data->LevelCount(), c.levels);
        // Every level and slice described can be read; nothing beyond.
        std::size_t total = 0;
        for (std::uint32_t level = 0; level < c.levels; ++level) {
            std::size_t length = 0;
            for (std::uint32_t face = 0; face < c.depth; ++face) {
                EXPECT_NE(data->GetLevel(face, level, length), nullptr);
                total += length;
            }
        }
        // Less is allowed because a cut can leave bytes that no level describes, such as the 255
        // of an incomplete second level.
        EXPECT_LE(total, c.file.size() - Dds::kDataStart);
        // Starts at 1, so the 0 expected below must have been written by GetLevel.
        std::size_t length = 1;
        EXPECT_EQ(data->GetLevel(0, c.levels, length), nullptr);
        EXPECT_EQ(length, 0u);
    }
}

}  // namespace
