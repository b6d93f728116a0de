/*
 * Defines the system-memory side of vertex data: an interface giving bytes, sizes and elements,
 * and an implementation over one owned block. A vertex stream registers with the two delegate
 * lists and pulls the bytes through CopyData when it fills its device buffer.
 */
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/DelegateList.h"
#include "engine/core/ReferenceCounter.h"
#include "engine/render/VertexFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brimsel {

class IVertexStreamDefinition {
public:
    virtual ~IVertexStreamDefinition() = default;
};

// Vertex bytes in system memory and the description of one vertex.
class IVertexSource : public IVertexStreamDefinition, public ReferenceCounter {
public:
    using Handler = Delegate1<void, IVertexSource&>;

    virtual std::uint32_t GetVertexCount() const = 0;
    virtual std::uint32_t GetVertexSize() const = 0;
    virtual std::uint32_t GetDataSize() const = 0;
    virtual bool GetByteOrderFlag() const = 0;
    virtual const std::uint8_t* GetData() = 0;
    virtual void ReleaseData() = 0;
    virtual void CopyData(void* destination) = 0;
    virtual const std::vector<VertexElement>& GetElements() const = 0;

    // Handlers receive the source itself, so a listener can check that the call comes from the
    // source it follows.
    DelegateList<Handler> DataChanged;
    DelegateList<Handler> LayoutChanged;
};

// The source of a model file's vertex stream: its bytes in a packed format.
class PSPVertexDataSource final : public IVertexSource {
public:
    // Takes over the bytes, which must cover vertexCount times the packed vertex size, because
    // CopyData reads that many.
    PSPVertexDataSource(std::uint32_t formatWord, std::uint32_t vertexCount, std::unique_ptr<std::uint8_t[]> bytes);

    std::uint32_t GetVertexCount() const override { return m_vertexCount; }
    std::uint32_t GetVertexSize() const override { return m_vertexSize; }
    std::uint32_t GetDataSize() const override { return m_vertexCount * m_vertexSize; }
    bool GetByteOrderFlag() const override { return false; }
    const std::uint8_t* GetData() override { return m_bytes.get(); }
    // Does nothing, so the pointer from GetData stays good until the source is destroyed.
    void ReleaseData() override {}
    void CopyData(void* destination) override;
    const std::vector<VertexElement>& GetElements() const override { return m_elements; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::uint32_t m_vertexCount;
    std::vector<VertexElement> m_elements;
    std::uint32_t m_vertexSize;
};

}  // namespace Brimsel
