/*
 * Defines where indices come from and how drawing code gets them. An IIndexSource holds raw
 * indices in system memory, and an IIndexStream presents them to the device as a buffer. Drawing
 * code calls PrepareIndexBuffer first and then GetIndexBuffer, which can still be null if there is
 * no source, no index or no ready device. IndexStreamBasic shares ownership of its source and
 * listens to DataChanged, while IndexStreamEmpty carries a primitive type alone.
 */
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/DelegateList.h"
#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/DeviceResource.h"

#include <cstdint>
#include <memory>

namespace Platform {
class IndexBuffer;
// The fixed underlying type makes this a complete type here, so functions can return it without
// the device header.
enum class PrimitiveType : std::uint32_t;
}  // namespace Platform

namespace Brimsel {

// The order matters: ToD3DPrimitiveType converts by adding 1 and treats values above TriangleFan
// as unknown.
enum class PrimitiveType : std::uint32_t {
    PointList = 0,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan
};

// The device's primitive type; an unknown value gives a point list.
Platform::PrimitiveType ToD3DPrimitiveType(PrimitiveType type);
// Primitives drawn from n indices (or vertices).
std::uint32_t PrimitiveCountOf(PrimitiveType type, std::uint32_t n);

class IIndexBufferDefinition {
public:
    virtual ~IIndexBufferDefinition() = default;
};

class IIndexSource : public IIndexBufferDefinition, public ReferenceCounter {
public:
    using Handler = Delegate1<void, IIndexSource&>;

    // When true, PrepareIndexBuffer goes through ConvertIndices even if the widths already match.
    virtual bool GetByteOrderFlag() const = 0;
    // Bytes per index in the source, which may differ from the width the stream gives the device.
    virtual std::uint32_t GetIndexSize() const = 0;
    virtual std::uint32_t GetIndexCount() const = 0;
    virtual PrimitiveType GetPrimitiveType() const = 0;
    // ConvertIndices pairs this with ReleaseData once it has finished reading, so the pointer
    // shouldn't be used after that call.
    virtual const std::uint8_t* GetData() = 0;
    virtual void ReleaseData() = 0;
    // Writes the indices unconverted, GetIndexCount() times GetIndexSize() bytes. Used when the
    // source layout already suits the device.
    virtual void CopyData(void* destination) = 0;

    // Subscribers must remove their handler before they die; IndexStreamBasic does so in its
    // destructor.
    DelegateList<Handler> DataChanged;
};

// The indices of a model file, 2 or 4 bytes each.
class IndexSourcePSP final : public IIndexSource {
public:
    // Takes ownership of the bytes. They must hold at least indexCount * indexSize bytes, since
    // CopyData reads that many without a check.
    IndexSourcePSP(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t indexCount, std::uint32_t indexSize,
                   PrimitiveType primitiveType);

    bool GetByteOrderFlag() const override { return false; }
    std::uint32_t GetIndexSize() const override { return m_indexSize; }
    std::uint32_t GetIndexCount() const override { return m_indexCount; }
    PrimitiveType GetPrimitiveType() const override { return m_primitiveType; }
    const std::uint8_t* GetData() override { return m_bytes.get(); }
    // Nothing to do, because the bytes stay in memory for the life of the source and the buffer
    // can be rebuilt from them.
    void ReleaseData() override {}
    void CopyData(void* destination) override;

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::uint32_t m_indexCount;
    std::uint32_t m_indexSize;
    PrimitiveType m_primitiveType;
};

class IIndexStream_PC {
public:
    virtual ~IIndexStream_PC() = default;
    // Null while the stream has no device buffer.
    virtual const std::shared_ptr<Platform::IndexBuffer>& GetIndexBuffer() const = 0;
};

class IIndexStream : public IIndexStream_PC, public IIndexBufferDefinition, public ReferenceCounter {
public:
    using Handler = Delegate1<void, IIndexStream&>;

    virtual bool GetByteOrderFlag() const = 0;
    // 2 or 4; 0 for a stream without indices.
    virtual std::uint32_t GetIndexSize() const = 0;
    virtual std::uint32_t GetIndexCount() const = 0;
    virtual PrimitiveType GetPrimitiveType() const = 0;
    // Makes the device buffer if there is none yet. It reports no failure, so callers test
    // GetIndexBuffer() afterwards.
    virtual void PrepareIndexBuffer() = 0;
};

// Gives 0 for an IndexStreamEmpty, whose index count is 0; there the count comes from
// PrimitiveCountOf with the number of vertices.
std::uint32_t GetPrimitiveCount(const IIndexStream& stream);

class IndexStreamBasic_PC : public IIndexStream, public DeviceResource {
public:
    const std::shared_ptr<Platform::IndexBuffer>& GetIndexBuffer() const override { return m_buffer; }

    DelegateList<Handler> Changed;

protected:
    IndexStreamBasic_PC() = default;

    // Null means "build at the next PrepareIndexBuffer". Shared, so a copy of the pointer keeps
    // the old buffer alive after the stream drops it.
    std::shared_ptr<Platform::IndexBuffer> m_buffer;
};

// A stream that follows one index source; its device buffer is made at the
// first draw and again after the source's data change.
class IndexStreamBasic final : public IndexStreamBasic_PC {
public:
    IndexStreamBasic() = default;
    ~IndexStreamBasic() override;

    // Null detaches the stream from its source and drops the buffer.
    void SetSource(SmartPtr<IIndexSource> source);
    const SmartPtr<IIndexSource>& GetSource() const { return m_source; }

    bool GetByteOrderFlag() const override { return false; }
    std::uint32_t GetIndexSize() const override;
    std::uint32_t GetIndexCount() const override { return m_source ? m_source->GetIndexCount() : 0; }
    PrimitiveType GetPrimitiveType() const override
    {
        // Without a source the count is 0 as well, so this default type draws no primitives.
        return m_source ? m_source->GetPrimitiveType() : PrimitiveType::TriangleList;
    }
    void PrepareIndexBuffer() override;

private:
    void OnSourceDataChanged(IIndexSource& source);
    void ConvertIndices(std::uint8_t* destination, std::uint32_t outputSize);

    SmartPtr<IIndexSource> m_source;
};

// Only a primitive type, for drawing vertices in their order.
class IndexStreamEmpty final : public IIndexStream {
public:
    explicit IndexStreamEmpty(PrimitiveType primitiveType) : m_primitiveType(primitiveType) {}

    const std::shared_ptr<Platform::IndexBuffer>& GetIndexBuffer() const override;
    bool GetByteOrderFlag() const override { return false; }
    std::uint32_t GetIndexSize() const override { return 0; }
    std::uint32_t GetIndexCount() const override { return 0; }
    PrimitiveType GetPrimitiveType() const override { return m_primitiveType; }
    void PrepareIndexBuffer() override {}

    DelegateList<Handler> Changed;

private:
    PrimitiveType m_primitiveType;
};

}  // namespace Brimsel
