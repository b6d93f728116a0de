/*
 * Implements the CPU side of device resources: a lock hands out the stored bytes and the matching
 * unlock passes them to the backend's Upload. Buffers also count revisions, which the index range
 * cache compares to decide whether to scan again. The remaining functions turn vertex format words
 * into elements and strides, map usages to attribute locations, and work out mip chain lengths,
 * which the texture constructor uses to allocate its levels.
 */
#include "platform/gfx/Resources.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace Platform {
namespace {

// Turns a size of 0 into the rest of the buffer, then checks the range. Comparing with total -
// offset avoids 32-bit wrap: for total 100, offset 40 and size 0xFFFFFFF0, offset + size would
// wrap to 24 and seem to fit.
bool RangeOf(std::uint32_t total, std::uint32_t offset, std::uint32_t& size)
{
    if (offset > total)
        return false;
    if (size == 0)
        size = total - offset;
    return size <= total - offset;
}

}  // namespace

void* LockableBuffer::Lock(std::uint32_t offset, std::uint32_t size)
{
    if (m_locked || !RangeOf(GetSize(), offset, size))
        return nullptr;
    m_locked = true;
    ++m_revision;
    m_lockOffset = offset;
    m_lockSize = size;
    return m_data.data() + offset;
}

void LockableBuffer::Unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    // Raised a second time because a cache filled while the buffer was locked may have seen
    // half-written contents.
    ++m_revision;
    // A lock at offset == GetSize() succeeds with an empty range, which leaves nothing to send.
    if (m_lockSize != 0)
        Upload(m_lockOffset, m_lockSize);
}

IndexBuffer::IndexRange ScanIndices(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t indexSize)
{
    IndexBuffer::IndexRange range;
    if (count == 0)
        return range;
    range.empty = false;
    // Starts at the top so that the first index replaces it; highest already starts at 0.
    range.lowest = UINT32_MAX;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        if (indexSize == 2) {
            std::uint16_t small = 0;
            std::memcpy(&small, bytes + std::size_t{i} * 2, 2);
            index = small;
        } else {
            std::memcpy(&index, bytes + std::size_t{i} * 4, 4);
        }
        range.lowest = std::min(range.lowest, index);
        range.highest = std::max(range.highest, index);
    }
    return range;
}

IndexBuffer::IndexRange IndexBuffer::GetIndexRange() const
{
    // The stored revision starts at all ones, which a new buffer's 0 does not match, so the first
    // call scans. The division drops a trailing partial index: 7 bytes of 16-bit indices scan as
    // 3.
    if (m_rangeRevision != GetRevision()) {
        m_range = ScanIndices(Data(), GetSize() / GetIndexSize(), GetIndexSize());
        m_rangeRevision = GetRevision();
    }
    return m_range;
}

std::uint32_t DeclTypeSize(DeclType type)
{
    switch (type) {
    case DeclType::Float1: return 4;
    case DeclType::Float2: return 8;
    case DeclType::Float3: return 12;
    case DeclType::Float4: return 16;
    case DeclType::Colour:
    case DeclType::UByte4:
    case DeclType::UByte4N:
    case DeclType::Short2:
    case DeclType::Short2N:
    case DeclType::UShort2N:
    case DeclType::Half2: return 4;
    case DeclType::Short4:
    case DeclType::Short4N:
    case DeclType::UShort4N:
    case DeclType::Half4: return 8;
    }
    // Every enumerator returns above, so only a value from outside the enum gets here.
    return 16;
}

int AttributeLocation(DeclUsage usage, std::uint8_t usageIndex)
{
    switch (usage) {
    case DeclUsage::Position: return usageIndex == 0 ? 0 : -1;
    case DeclUsage::Normal: return usageIndex == 0 ? 1 : -1;
    // Colours 0 and 1 take locations 2 and 3, and texture sets 0 to 7 take 4 to 11, so no two
    // inputs share a number.
    case DeclUsage::Colour: return usageIndex <= 1 ? 2 + usageIndex : -1;
    case DeclUsage::TexCoord: return usageIndex <= 7 ? 4 + usageIndex : -1;
    }
    return -1;
}

bool VertexDeclaration::Has(DeclUsage usage, std::uint8_t usageIndex) const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const VertexElement& element) {
        return element.usage == usage && element.usageIndex == usageIndex;
    });
}

std::vector<VertexElement> ElementsOfVertexFormat(std::uint32_t format)
{
    std::vector<VertexElement> elements;
    std::uint16_t offset = 0;
    // Each element starts where the last one ended, so the order of the calls below is the memory
    // layout. Position, normal and one texture set land at offsets 0, 12 and 24.
    auto add = [&](DeclType type, DeclUsage usage, std::uint8_t index, std::uint16_t bytes) {
        elements.push_back(VertexElement{0, offset, type, usage, index});
        offset = static_cast<std::uint16_t>(offset + bytes);
    };
    if ((format & VertexPosition) != 0)
        add(DeclType::Float3, DeclUsage::Position, 0, 12);
    if ((format & VertexNormal) != 0)
        add(DeclType::Float3, DeclUsage::Normal, 0, 12);
    if ((format & VertexDiffuse) != 0)
        add(DeclType::Colour, DeclUsage::Colour, 0, 4);
    if ((format & VertexSpecular) != 0)
        add(DeclType::Colour, DeclUsage::Colour, 1, 4);
    const std::uint32_t sets = (format & VertexTexCountMask) >> VertexTexCountShift;
    for (std::uint32_t i = 0; i < sets && i < 8; ++i)
        add(DeclType::Float2, DeclUsage::TexCoord, static_cast<std::uint8_t>(i), 8);
    return elements;
}

// Must add up the same sizes, with the same cap of 8 texture sets, as ElementsOfVertexFormat.
// Position, normal and one set give 12 + 12 + 8 = 32.
std::uint32_t VertexFormatStride(std::uint32_t format)
{
    std::uint32_t stride = 0;
    if ((format & VertexPosition) != 0)
        stride += 12;
    if ((format & VertexNormal) != 0)
        stride += 12;
    if ((format & VertexDiffuse) != 0)
        stride += 4;
    if ((format & VertexSpecular) != 0)
        stride += 4;
    stride += 8 * std::min(8u, (format & VertexTexCountMask) >> VertexTexCountShift);
    return stride;
}

bool TextureSizeAllowed(std::uint32_t width, std::uint32_t height)
{
    return width != 0 && height != 0 && width <= kMaxTextureDimension && height <= kMaxTextureDimension;
}

Texture2D::Texture2D(std::uint32_t width, std::uint32_t height, std::uint32_t levels, TextureFormat format)
    : m_width(std::max(1u, width)), m_height(std::max(1u, height)), m_format(format)
{
    const std::uint32_t full = FullMipChainLength(m_width, m_height);
    // Requests past the full chain are trimmed: 256 x 64 has 9 levels, so asking for 12 gives 9.
    levels = levels == 0 ? full : std::min(levels, full);
    for (std::uint32_t i = 0; i < levels; ++i) {
        const std::uint32_t pitch = LevelPitch(format, LevelDimension(m_width, i));
        const std::uint32_t rows = LevelRows(format, LevelDimension(m_height, i));
        m_levels.emplace_back(static_cast<std::size_t>(pitch) * rows);
    }
    m_locked.assign(levels, false);
}

bool Texture2D::LockLevel(std::uint32_t level, LockedLevel& locked)
{
    if (level >= GetLevelCount() || m_locked[level])
        return false;
    m_locked[level] = true;
    locked.bits = m_levels[level].data();
    locked.pitch = LevelPitch(m_format, LevelDimension(m_width, level));
    locked.rows = LevelRows(m_format, LevelDimension(m_height, level));
    return true;
}

void Texture2D::UnlockLevel(std::uint32_t level)
{
    if (level >= GetLevelCount() || !m_locked[level])
        return;
    m_locked[level] = false;
    // No range is kept for textures, so the whole level is sent however little was written.
    Upload(level);
}

std::uint32_t FullMipChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 0;
    // The longer side decides the count: 8 x 2 goes through 4 x 1, 2 x 0 and 1 x 0, giving 4
    // levels.
    while (width > 0 || height > 0) {
        ++levels;
        width >>= 1;
        height >>= 1;
    }
    return std::max(1u, levels);
}

}  // namespace Platform
