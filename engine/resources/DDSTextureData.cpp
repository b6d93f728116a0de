/*
 * Reads a DDS file from memory into a description and a list of mip levels, each owning a copy of
 * its bytes. ReadDDS first settles the pixel format, from the FourCC code or the colour masks,
 * then walks the levels in file order, asking LevelSizer for the bytes of one slice and taking
 * only whole slices that are present. A file cut short therefore still loads with fewer levels or
 * slices, and the description reports what was kept rather than what the header claims. GetLevel
 * later hands out pointers into those buffers.
 */
#include "engine/resources/DDSTextureData.h"

#include "engine/resources/DDSFormat.h"
#include "engine/resources/DxtDecoder.h"
#include "engine/resources/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace Brimsel::TextureFileFormat {

namespace {

using LittleEndian::ReadU32;

struct MaskEntry {
    std::uint32_t mask;
    std::uint8_t bits;
    std::uint8_t channel;
};

// Bits from the lowest set bit to the highest, inclusive.
std::uint8_t MaskSpan(std::uint32_t mask)
{
    // Without this, an empty mask would give 0 - 32, which the cast would turn into a large bit
    // count.
    if (mask == 0)
        return 0;
    return static_cast<std::uint8_t>(std::bit_width(mask) - static_cast<unsigned>(std::countr_zero(mask)));
}

// Turns the masks into a channel list from the most significant bits to the least. For 16 bits
// with masks 0xF800, 0x07E0 and 0x001F the result is red 5, green 6, blue 5 and alpha 0.
PixelFormat FormatFromMasks(const std::uint8_t* file)
{
    const std::uint32_t bitCount = ReadU32(file + Dds::kBitCountField);
    const std::uint32_t red = ReadU32(file + Dds::kRedMaskField);
    const std::uint32_t green = ReadU32(file + Dds::kGreenMaskField);
    const std::uint32_t blue = ReadU32(file + Dds::kBlueMaskField);
    const std::uint32_t alpha = ReadU32(file + Dds::kAlphaMaskField);
    // Shifting a 32-bit value by 32 or more is undefined, so those counts take the full mask
    // directly. A count of 24 gives 0xFFFFFF.
    const std::uint32_t pixelMask = bitCount >= 32 ? 0xffffffffu : (1u << bitCount) - 1;
    // Pixel bits that no colour claims become a channel of their own, so padding keeps its place
    // in the order.
    const std::uint32_t padding = pixelMask & ~(red | green | blue | alpha);

    std::array<MaskEntry, 5> entries = {{
        {red, MaskSpan(red), kChannelRed},
        {green, MaskSpan(green), kChannelGreen},
        {blue, MaskSpan(blue), kChannelBlue},
        {alpha, MaskSpan(alpha), kChannelAlpha},
        {padding, MaskSpan(padding), kChannelUnused},
    }};
    // For masks that do not overlap, the larger value holds the higher bits. The stable sort keeps
    // empty masks in the order listed, which puts padding behind alpha.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MaskEntry& a, const MaskEntry& b) { return a.mask > b.mask; });
    PixelFormat format;
    // Five entries go into four places, so the one with the smallest mask is dropped; with four
    // colour masks in use and no padding, that is the empty padding entry.
    for (std::size_t i = 0; i < format.channels.size(); ++i)
        format.channels[i] = {entries[i].bits, entries[i].channel};
    return format;
}

std::optional<PixelFormat> FormatFromFourCC(std::uint32_t fourCC)
{
    const ChannelPair r{8, kChannelRed};
    const ChannelPair g{8, kChannelGreen};
    const ChannelPair b{8, kChannelBlue};
    switch (fourCC) {
    case Dds::kFourCCDxt1: return MakePixelFormat(kFamilyDxt, 1, r, g, b, {8, kChannelUnused});
    // DXT2 and DXT4 differ from DXT3 and DXT5 only in having colour already multiplied by alpha,
    // so their blocks share a variant.
    case Dds::kFourCCDxt2:
    case Dds::kFourCCDxt3: return MakePixelFormat(kFamilyDxt, 3, r, g, b, {8, kChannelAlpha});
    case Dds::kFourCCDxt4:
    case Dds::kFourCCDxt5: return MakePixelFormat(kFamilyDxt, 5, r, g, b, {8, kChannelAlpha});
    default: return std::nullopt;
    }
}

// Sizes come from the header, so they are computed in 64 bits.
struct LevelSizer {
    std::uint32_t flags;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t pitchOrLinearSize;
    std::uint32_t bitCount;
    PixelFormat format;

    // Returns the bytes of one slice of a level, trying the stored linear size, then the pitch,
    // then the dimensions. The order matters, because the first two read the same header field.
    std::uint64_t operator()(std::uint32_t level) const
    {
        // The stored linear size describes level 0 only; deeper levels, and a
        // file that leaves the size at 0, use the rules below.
        if (level == 0 && (flags & Dds::kFlagLinearSize) != 0 && pitchOrLinearSize != 0)
            return pitchOrLinearSize;
        // Both factors halve per level: height 4 and pitch 16 give 1 * 4 = 4 bytes at level 2, and
        // 0 at level 3, where the height runs out.
        if ((flags & Dds::kFlagPitch) != 0)
            return std::uint64_t{height >> level} * (pitchOrLinearSize >> level);
        // Sides stop at 1 as levels shrink, so a 64 by 16 image is 2 by 1 at level 5, or 6 bytes
        // at 24 bits per pixel.
        const std::uint64_t w = std::max<std::uint32_t>(1, width >> level);
        const std::uint64_t h = std::max<std::uint32_t>(1, height >> level);
        if (format.family == kFamilyDxt)
            return DxtLevelBytes(format.variant, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
        // Bits are rounded up to whole bytes, so 15 bits take 2. Widening first keeps the addition
        // from wrapping.
        return w * h * ((std::uint64_t{bitCount} + 7) / 8);
    }
};

}  // namespace

DDSTextureData::DDSTextureData(const TextureInfo& description, std::vector<Level> levels) : m_levels(std::move(levels))
{
    info = description;
}

// The face number selects a slice within the level. On a bad index the result is null with length
// 0; otherwise the pointer belongs to this object and must not outlive it.
const std::uint8_t* DDSTextureData::GetLevel(std::uint32_t face, std::uint32_t level, std::size_t& length) const
{
    length = 0;
    if (level >= m_levels.size() || face >= m_levels[level].slices)
        return nullptr;
    const Level& held = m_levels[level];
    length = held.sliceBytes;
    return held.bytes.data() + std::size_t{face} * held.sliceBytes;
}

std::unique_ptr<DDSTextureData> ReadDDS(std::span<const std::uint8_t> file)
{
    // The size test must come first: it makes every fixed header read below stay inside the file.
    if (file.size() < Dds::kDataStart || ReadU32(file.data()) != Dds::kMagic)
        return nullptr;
    const std::uint8_t* bytes = file.data();

    PixelFormat format;
    const std::uint32_t fourCC = ReadU32(bytes + Dds::kFourCCField);
    if ((ReadU32(bytes + Dds::kPixelFlagsField) & Dds::kPixelFourCC) != 0) {
        const std::optional<PixelFormat> compressed = FormatFromFourCC(fourCC);
        // Other FourCC codes have no layout here, so the file is refused.
        if (!compressed)
            return nullptr;
        format = *compressed;
    } else {
        format = FormatFromMasks(bytes);
    }

    TextureInfo description;
    description.pixelFormat = format;
    const std::uint32_t caps2 = ReadU32(bytes + Dds::kCaps2Field);
    description.kind = (caps2 & Dds::kCaps2CubeMap) != 0 ? kTextureKindCube
        : (caps2 & Dds::kCaps2Volume) != 0               ? kTextureKindVolume
                                                         : kTextureKind2D;
    description.width = static_cast<std::uint16_t>(ReadU32(bytes + Dds::kWidthField));
    description.height = static_cast<std::uint16_t>(ReadU32(bytes + Dds::kHeightField));
    description.imageWidth = description.width;
    description.imageHeight = description.height;
    const std::uint32_t depth =
        std::max<std::uint32_t>(1, static_cast<std::uint16_t>(ReadU32(bytes + Dds::kDepthField)));
    // A header count of 0 still means one level.
    const std::uint32_t mipLevels =
        std::clamp<std::uint32_t>(ReadU32(bytes + Dds::kMipCountField), 1, Dds::kMaxMipLevels);

    const LevelSizer levelSize{ReadU32(bytes + Dds::kFlagsField),
                               description.width,
                               description.height,
                               ReadU32(bytes + Dds::kPitchField),
                               ReadU32(bytes + Dds::kBitCountField),
                               format};

    // Only what the file holds is allocated: the slices of a level are
    // counted against the bytes left before its buffer is made.
    std::vector<DDSTextureData::Level> levels;
    std::uint32_t keptDepth = depth;
    std::size_t offset = Dds::kDataStart;
    for (std::uint32_t level = 0; level < mipLevels; ++level) {
        const std::uint64_t sliceBytes = levelSize(level);
        // A pitch of 0, or a height that shifts to 0, gives levels of no
        // bytes that would all count as held.
        if (sliceBytes == 0)
            break;
        // Cannot wrap, since each pass advances the offset by no more than the bytes that were
        // left.
        const std::uint64_t left = file.size() - offset;
        // With depth 4, 1000 bytes left and 300 per slice, three slices are taken and the last 100
        // bytes are ignored.
        const std::uint64_t present = std::min<std::uint64_t>(depth, left / sliceBytes);
        if (present == 0) {
            keptDepth = 1;
            break;
        }
        DDSTextureData::Level held;
        held.sliceBytes = static_cast<std::size_t>(sliceBytes);
        held.slices = static_cast<std::uint32_t>(present);
        const std::size_t total = held.sliceBytes * held.slices;
        held.bytes.assign(bytes + offset, bytes + offset + total);
        offset += total;
        levels.push_back(std::move(held));
        // A level short of slices is the last one kept. The depth drops to its slice count, which
        // the earlier levels, being full, also cover.
        if (present < depth) {
            keptDepth = static_cast<std::uint32_t>(present);
            break;
        }
    }
    if (levels.empty())
        return nullptr;
    description.depth = static_cast<std::uint16_t>(keptDepth);
    description.mipLevels = static_cast<std::uint16_t>(levels.size());
    return std::make_unique<DDSTextureData>(description, std::move(levels));
}

}  // namespace Brimsel::TextureFileFormat
