/*
 * Turns the indices of a source into a device index buffer and works out how many primitives they
 * draw. A stream subscribes to its source in SetSource, and any change of source or of its data
 * only drops the buffer. PrepareIndexBuffer rebuilds it later, either by a straight copy or
 * through ConvertIndices when the width or byte order calls for it. Until that succeeds, the
 * buffer pointer stays null.
 */
#include "engine/render/IndexStream.h"

#include "engine/render/DeviceAccess.h"
#include "platform/gfx/GraphicsDevice.h"

#include <algorithm>
#include <cstring>

namespace Brimsel {

Platform::PrimitiveType ToD3DPrimitiveType(PrimitiveType type)
{
    const auto value = static_cast<std::uint32_t>(type);
    // The device's values start at 1 and these at 0, so TriangleList goes from 3 to 4. The range
    // check relies on TriangleFan being the last enumerator.
    if (value > static_cast<std::uint32_t>(PrimitiveType::TriangleFan))
        return Platform::PrimitiveType::PointList;
    return static_cast<Platform::PrimitiveType>(value + 1);
}

std::uint32_t PrimitiveCountOf(PrimitiveType type, std::uint32_t n)
{
    // Leftover indices are dropped: 8 indices of a triangle list give 2 triangles, while 8 of a
    // strip give 6. The guards for small n keep the unsigned subtraction from wrapping to a huge
    // count.
    switch (type) {
    case PrimitiveType::PointList: return n;
    case PrimitiveType::LineList: return n / 2;
    case PrimitiveType::LineStrip: return n == 0 ? 0 : n - 1;
    case PrimitiveType::TriangleList: return n / 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return n < 2 ? 0 : n - 2;
    }
    return 0;
}

std::uint32_t GetPrimitiveCount(const IIndexStream& stream)
{
    return PrimitiveCountOf(stream.GetPrimitiveType(), stream.GetIndexCount());
}

IndexSourcePSP::IndexSourcePSP(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t indexCount, std::uint32_t indexSize,
                               PrimitiveType primitiveType)
    : m_bytes(std::move(bytes)), m_indexCount(indexCount), m_indexSize(indexSize), m_primitiveType(primitiveType)
{}

void IndexSourcePSP::CopyData(void* destination)
{
    // Widened before multiplying, so a large count can't wrap in 32 bits. The destination must
    // have room for this many bytes.
    const std::uint64_t size = std::uint64_t{m_indexCount} * m_indexSize;
    if (m_bytes != nullptr && size != 0)
        std::memcpy(destination, m_bytes.get(), size);
}

IndexStreamBasic::~IndexStreamBasic()
{
    // Unsubscribes from the source, which may outlive this stream and would otherwise call a
    // destroyed object.
    SetSource(nullptr);
    m_buffer.reset();
}

std::uint32_t IndexStreamBasic::GetIndexSize() const
{
    if (!m_source)
        return 0;
    // Devices take only 16- or 32-bit indices, so 1-byte sources widen to 2 and 3-byte ones to 4.
    return m_source->GetIndexSize() <= 2 ? 2 : 4;
}

void IndexStreamBasic::SetSource(SmartPtr<IIndexSource> source)
{
    // Setting the same source again keeps the buffer and avoids a second subscription.
    if (source.Get() == m_source.Get())
        return;
    using SourceHandler = IIndexSource::Handler;
    // The same delegate value serves for both removal from the old source and addition to the new
    // one.
    const SourceHandler handler =
        SourceHandler::Callee<IndexStreamBasic>(this, &IndexStreamBasic::OnSourceDataChanged).ToDelegate();
    if (m_source)
        m_source->DataChanged.Remove(handler);
    m_source = source;
    m_buffer.reset();
    if (m_source)
        m_source->DataChanged.Add(handler);
}

void IndexStreamBasic::OnSourceDataChanged(IIndexSource& source)
{
    (void)source;
    // Only drops the buffer; the data are read again at the next PrepareIndexBuffer.
    m_buffer.reset();
}

void IndexStreamBasic::PrepareIndexBuffer()
{
    if (m_buffer != nullptr || !m_source)
        return;
    Platform::GraphicsDevice* device = ReadyDevice();
    if (device == nullptr)
        return;
    const std::uint32_t count = m_source->GetIndexCount();
    const std::uint32_t outputSize = GetIndexSize();
    if (count == 0)
        return;
    // Computed in 64 bits because the device takes a 32-bit length: 0x80000000 two-byte indices
    // need 0x100000000 bytes, which would wrap to 0.
    const std::uint64_t length = std::uint64_t{count} * outputSize;
    if (length > UINT32_MAX)
        return;
    auto buffer =
        device->CreateIndexBuffer(static_cast<std::uint32_t>(length),
                                  outputSize == 4 ? Platform::IndexFormat::Index32 : Platform::IndexFormat::Index16);
    if (buffer == nullptr)
        return;
    auto* memory = static_cast<std::uint8_t*>(buffer->Lock(0, 0));
    if (memory == nullptr)
        return;
    // A straight copy needs equal widths and a clear flag; anything else is rebuilt index by
    // index.
    if (m_source->GetIndexSize() == outputSize && !m_source->GetByteOrderFlag())
        m_source->CopyData(memory);
    else
        ConvertIndices(memory, outputSize);
    buffer->Unlock();
    // Stored only once filled and unlocked, so an earlier return leaves m_buffer null and the next
    // call tries again.
    m_buffer = std::move(buffer);
}

// Sources of 1- or 3-byte indices, or of the other byte order: each index is
// built from its first min(source, output) bytes; with the flag set the last
// of them is the most significant, without it the first.
void IndexStreamBasic::ConvertIndices(std::uint8_t* destination, std::uint32_t outputSize)
{
    const std::uint32_t sourceSize = m_source->GetIndexSize();
    const std::uint32_t used = std::min(sourceSize, outputSize);
    const bool lastIsHigh = m_source->GetByteOrderFlag();
    const std::uint8_t* source = m_source->GetData();
    const std::uint32_t count = m_source->GetIndexCount();
    for (std::uint32_t i = 0; source != nullptr && i < count; ++i) {
        const std::uint8_t* in = source + std::uint64_t{i} * sourceSize;
        std::uint32_t value = 0;
        for (std::uint32_t b = 0; b < used; ++b) {
            // With the flag set, the bytes 01 02 03 get shifts 0, 8 and 16 and give 0x030201.
            const std::uint32_t shift = lastIsHigh ? 8 * b : 8 * (used - 1 - b);
            value |= std::uint32_t{in[b]} << shift;
        }
        std::uint8_t* out = destination + std::uint64_t{i} * outputSize;
        // Written low byte first, with zeros above the source's width: 0x030201 becomes 01 02 03
        // 00.
        for (std::uint32_t b = 0; b < outputSize; ++b)
            out[b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
    m_source->ReleaseData();
}

const std::shared_ptr<Platform::IndexBuffer>& IndexStreamEmpty::GetIndexBuffer() const
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::shared_ptr<Platform::IndexBuffer> none;
    return none;
}

}  // namespace Brimsel
