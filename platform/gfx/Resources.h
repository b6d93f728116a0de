#pragma once

#include "platform/gfx/GfxEnums.h"
#include "platform/gfx/TextureFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Device resources keep a CPU copy of their contents, which every lock hands
// out; an unlock sends the locked range to the GPU. Their contents therefore
// survive a device reset. The device holds a reference to every resource that
// is bound, so releasing one that is still bound is safe.

// The CPU copy and lock bookkeeping shared by vertex and index buffers.
class LockableBuffer {
public:
    virtual ~LockableBuffer() = default;
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_data.size()); }
    const std::uint8_t* Data() const { return m_data.data(); }

    // Size 0 locks to the end. Null when the range lies outside the buffer
    // or the buffer is locked already.
    void* Lock(std::uint32_t offset, std::uint32_t size);
    void Unlock();
    bool IsLocked() const { return m_locked; }
    // Changes on every lock and unlock, so caches of the contents know when to look again.
    std::uint64_t GetRevision() const { return m_revision; }

protected:
    explicit LockableBuffer(std::uint32_t size) : m_data(size) {}
    virtual void Upload(std::uint32_t offset, std::uint32_t size) = 0;

private:
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_lockOffset = 0;
    std::uint32_t m_lockSize = 0;
    std::uint64_t m_revision = 0;
    bool m_locked = false;
};

class VertexBuffer : public LockableBuffer {
protected:
    explicit VertexBuffer(std::uint32_t size) : LockableBuffer(size) {}
};

enum class IndexFormat : std::uint8_t { Index16, Index32 };

class IndexBuffer : public LockableBuffer {
public:
    IndexFormat GetFormat() const { return m_format; }
    std::uint32_t GetIndexSize() const { return m_format == IndexFormat::Index16 ? 2 : 4; }

    // The lowest and highest index anywhere in the buffer; found again only
    // after the contents may have changed.
    struct IndexRange {
        std::uint32_t lowest = 0;
        std::uint32_t highest = 0;
        bool empty = true;
    };
    IndexRange GetIndexRange() const;

protected:
    IndexBuffer(std::uint32_t size, IndexFormat format) : LockableBuffer(size), m_format(format) {}

private:
    IndexFormat m_format;
    mutable IndexRange m_range;
    mutable std::uint64_t m_rangeRevision = ~std::uint64_t{0};
};

// The lowest and highest of count indices of the given size (2 or 4) at bytes.
IndexBuffer::IndexRange ScanIndices(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t indexSize);

// Element types and usages of a vertex declaration.
enum class DeclType : std::uint8_t {
    Float1,
    Float2,
    Float3,
    Float4,
    Colour,  // packed 0xAARRGGBB word, bytes B, G, R, A
    UByte4,
    Short2,
    Short4,
    UByte4N,  // four normalised bytes R, G, B, A in memory order
    Short2N,
    Short4N,
    UShort2N,
    UShort4N,
    Half2,
    Half4,
};
enum class DeclUsage : std::uint8_t { Position, Normal, TexCoord, Colour };

std::uint32_t DeclTypeSize(DeclType type);  // bytes of one element

struct VertexElement {
    std::uint16_t stream = 0;
    std::uint16_t offset = 0;
    DeclType type = DeclType::Float3;
    DeclUsage usage = DeclUsage::Position;
    std::uint8_t usageIndex = 0;
    friend bool operator==(const VertexElement&, const VertexElement&) = default;
};

// Attribute locations of the emulation program; a program of our own fed by
// declarations binds its inputs to the same numbers.
int AttributeLocation(DeclUsage usage, std::uint8_t usageIndex);  // -1 when the emulation has none
constexpr int kMaxVertexStreams = 4;

class VertexDeclaration {
public:
    explicit VertexDeclaration(std::vector<VertexElement> elements) : m_elements(std::move(elements)) {}
    const std::vector<VertexElement>& GetElements() const { return m_elements; }
    bool Has(DeclUsage usage, std::uint8_t usageIndex) const;

private:
    std::vector<VertexElement> m_elements;
};

// The declaration of a flexible vertex format word (position, normal, diffuse,
// specular, two-float texture sets), all on stream 0, and its stride.
std::vector<VertexElement> ElementsOfVertexFormat(std::uint32_t format);
std::uint32_t VertexFormatStride(std::uint32_t format);

struct LockedLevel {
    void* bits = nullptr;
    std::uint32_t pitch = 0;  // bytes from one row (block row when compressed) to the next
    std::uint32_t rows = 0;
};

// A 2-D texture; a level count of 0 asks for the full chain down to 1 x 1.
class Texture2D {
public:
    virtual ~Texture2D() = default;
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetLevelCount() const { return static_cast<std::uint32_t>(m_levels.size()); }
    TextureFormat GetFormat() const { return m_format; }
    const std::vector<std::uint8_t>& LevelData(std::uint32_t level) const { return m_levels.at(level); }

    // The whole level, rows top to bottom. False for a level out of range or already locked.
    bool LockLevel(std::uint32_t level, LockedLevel& locked);
    void UnlockLevel(std::uint32_t level);

protected:
    Texture2D(std::uint32_t width, std::uint32_t height, std::uint32_t levels, TextureFormat format);
    virtual void Upload(std::uint32_t level) = 0;

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    TextureFormat m_format;
    std::vector<std::vector<std::uint8_t>> m_levels;
    std::vector<bool> m_locked;
};

// The number of levels of a full chain down to 1 x 1.
std::uint32_t FullMipChainLength(std::uint32_t width, std::uint32_t height);

// The largest side any backend makes a texture with: every texture keeps a
// CPU copy of its levels, so a file that states absurd sizes must not
// decide how much memory is taken.
constexpr std::uint32_t kMaxTextureDimension = 16384;
bool TextureSizeAllowed(std::uint32_t width, std::uint32_t height);

}  // namespace Platform
