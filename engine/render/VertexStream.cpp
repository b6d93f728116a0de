/*
 * Keeps a device vertex buffer in step with a vertex source. Setting a source moves the stream's
 * handlers to it, maps its elements to declaration types and uploads its bytes; later source
 * events repeat just the part they concern. The buffer is dropped when the device is lost and
 * filled again from the source on restore.
 */
#include "engine/render/VertexStream.h"

#include "engine/render/DeviceAccess.h"
#include "platform/gfx/GraphicsDevice.h"

namespace Brimsel {

void VertexStreamBasic_PC::EnsureBufferSize(std::uint32_t n)
{
    // Held in 64 bits so that doubling it cannot wrap. A 100-byte buffer is kept for 50 bytes but
    // replaced for 49, as 98 is less than 100.
    const std::uint64_t wanted = n;
    if (m_buffer != nullptr && wanted <= m_bufferSize && m_bufferSize <= 2 * wanted)
        return;
    m_buffer.reset();
    m_bufferSize = n;
    if (n == 0)
        return;
    if (Platform::GraphicsDevice* device = ReadyDevice())
        m_buffer = device->CreateVertexBuffer(n);
}

// The size is left as it was, since the base restore step uses it to make the buffer again.
void VertexStreamBasic_PC::OnDeviceLost() { m_buffer.reset(); }

void VertexStreamBasic_PC::OnDeviceRestored() { EnsureBufferSize(m_bufferSize); }

// Unhooks the handlers first, as the shared source may outlive this stream.
VertexStreamBasic::~VertexStreamBasic() { SetSource(nullptr); }

void VertexStreamBasic::SetSource(SmartPtr<IVertexSource> source)
{
    using SourceHandler = IVertexSource::Handler;
    if (m_source) {
        m_source->LayoutChanged.Remove(
            SourceHandler::Callee<VertexStreamBasic>(this, &VertexStreamBasic::OnSourceLayoutChanged).ToDelegate());
        m_source->DataChanged.Remove(
            SourceHandler::Callee<VertexStreamBasic>(this, &VertexStreamBasic::OnSourceDataChanged).ToDelegate());
    }
    m_source = source;
    if (m_source) {
        m_source->LayoutChanged.Add(
            SourceHandler::Callee<VertexStreamBasic>(this, &VertexStreamBasic::OnSourceLayoutChanged).ToDelegate());
        m_source->DataChanged.Add(
            SourceHandler::Callee<VertexStreamBasic>(this, &VertexStreamBasic::OnSourceDataChanged).ToDelegate());
    }
    // Passing true holds back the upload inside the rebuild, so the bytes go up once, below.
    RebuildElements(true);
    Upload();
}

void VertexStreamBasic::RebuildElements(bool initial)
{
    std::vector<DeclElement> elements;
    if (m_source) {
        for (const VertexElement& element : m_source->GetElements()) {
            const MappedComponentType mapped = MapComponentType(element.type, element.count);
            elements.push_back(
                DeclElement{element.name, mapped.count, mapped.declType, static_cast<std::uint16_t>(element.offset)});
        }
    }
    const bool changed = elements != m_declElements;
    m_declElements = std::move(elements);
    // Raised even when the elements are equal; only the upload depends on a change.
    LayoutChanged.Invoke(*this);
    if (!initial && changed)
        Upload();
}

void VertexStreamBasic::Upload()
{
    const std::uint32_t n = m_source ? m_source->GetDataSize() : 0;
    EnsureBufferSize(n);
    if (m_buffer == nullptr || n == 0)
        return;
    void* memory = m_buffer->Lock(0, n);
    if (memory == nullptr)
        return;
    m_source->CopyData(memory);
    m_buffer->Unlock();
}

// Replaces the base version because Upload sizes the buffer itself, from the source's present
// data.
void VertexStreamBasic::OnDeviceRestored()
{
    // The new buffer is filled again, so a restored stream draws as before.
    Upload();
}

void VertexStreamBasic::OnSourceLayoutChanged(IVertexSource& source)
{
    if (&source == m_source.Get())
        RebuildElements(false);
}

void VertexStreamBasic::OnSourceDataChanged(IVertexSource& source)
{
    if (&source == m_source.Get())
        Upload();
}

}  // namespace Brimsel
