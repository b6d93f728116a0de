#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/DeviceResource.h"
#include "engine/render/VertexSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class VertexBuffer;
}

namespace Brimsel {

class IVertexStream_PC {
public:
    virtual ~IVertexStream_PC() = default;
    // The device buffer holding the vertices; null without a device.
    virtual const std::shared_ptr<Platform::VertexBuffer>& GetVertexBuffer() const = 0;
};

// What the draw code reads of a stream of vertices.
class IVertexStream : public IVertexStream_PC, public IVertexStreamDefinition, public ReferenceCounter {
public:
    virtual std::uint32_t GetVertexCount() const = 0;
    virtual std::uint32_t GetVertexSize() const = 0;
    virtual std::uint32_t GetDataSize() const = 0;
    virtual void Prepare() {}
    virtual const std::vector<DeclElement>& GetDeclElements() const = 0;
};

class VertexStreamBasic_PC : public IVertexStream, public DeviceResource {
public:
    using Handler = Delegate1<void, IVertexStream&>;

    const std::shared_ptr<Platform::VertexBuffer>& GetVertexBuffer() const override { return m_buffer; }
    std::uint32_t GetBufferSize() const { return m_bufferSize; }

    void OnDeviceLost() override;
    void OnDeviceRestored() override;

    // Raised with the stream after every rebuild of its elements.
    DelegateList<Handler> LayoutChanged;

protected:
    VertexStreamBasic_PC() = default;

    // Keeps the buffer while n <= size <= 2n, else replaces it by one of n bytes.
    void EnsureBufferSize(std::uint32_t n);

    std::shared_ptr<Platform::VertexBuffer> m_buffer;
    std::uint32_t m_bufferSize = 0;
};

// A stream that follows one vertex source and keeps a device buffer filled
// with its bytes.
class VertexStreamBasic final : public VertexStreamBasic_PC {
public:
    VertexStreamBasic() = default;
    ~VertexStreamBasic() override;

    void SetSource(SmartPtr<IVertexSource> source);
    const SmartPtr<IVertexSource>& GetSource() const { return m_source; }

    std::uint32_t GetVertexCount() const override { return m_source ? m_source->GetVertexCount() : 0; }
    std::uint32_t GetVertexSize() const override { return m_source ? m_source->GetVertexSize() : 0; }
    std::uint32_t GetDataSize() const override { return m_source ? m_source->GetDataSize() : 0; }
    const std::vector<DeclElement>& GetDeclElements() const override { return m_declElements; }

    void OnDeviceRestored() override;

private:
    void RebuildElements(bool initial);
    void Upload();
    void OnSourceLayoutChanged(IVertexSource& source);
    void OnSourceDataChanged(IVertexSource& source);

    std::vector<DeclElement> m_declElements;
    SmartPtr<IVertexSource> m_source;
};

}  // namespace Brimsel
