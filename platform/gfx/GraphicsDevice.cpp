/*
 * Keeps the device state that drawing depends on and checks requests before they reach the Do...
 * methods, which do the actual work. Setters ignore an out-of-range index, otherwise store the
 * value and then report it through OnCall. Draws need an active declaration, set by
 * SetVertexFormat or SetVertexDeclaration, and the buffer-based ones also check that the bound
 * streams and indices cover what will be read. Bound resources are held by shared pointer, so they
 * outlive the caller's own reference while bound.
 */
#include "platform/gfx/GraphicsDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Platform {
namespace {

// These checks come before the index is cast to std::size_t, where a negative value would turn
// into a huge one.
bool ValidSampler(int index) { return index >= 0 && index < kSamplerCount; }

bool ValidStage(int index) { return index >= 0 && index < kTextureStageCount; }

bool ValidLight(int index) { return index >= 0 && index < kMaxLights; }

}  // namespace

// Gives the number of vertices, or of indices for an indexed draw, that a primitive count
// consumes. Strips and fans share vertices: 4 triangles take 12 as a list but 6 as a strip.
std::uint32_t VerticesForPrimitives(PrimitiveType type, std::uint32_t primitiveCount)
{
    // Without this an empty strip would still ask for 1 or 2 vertices. The draw methods take 0 as
    // a refusal.
    if (primitiveCount == 0)
        return 0;
    switch (type) {
    case PrimitiveType::PointList: return primitiveCount;
    case PrimitiveType::LineList: return primitiveCount * 2;
    case PrimitiveType::LineStrip: return primitiveCount + 1;
    case PrimitiveType::TriangleList: return primitiveCount * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitiveCount + 2;
    }
    // Reached for a type value outside the enumeration, which the draws then refuse as well.
    return 0;
}

// Returns every state to its default and drops all bindings, so the caller must set up textures,
// streams, indices and the vertex format again afterwards.
bool GraphicsDevice::Reset(const PresentParameters& parameters)
{
    if (TestCooperativeLevel() == DeviceStatus::Lost)
        return false;
    // Nothing below runs when this fails, so the recorded parameters, state and bindings stay as
    // they were.
    if (!DoReset(parameters))
        return false;
    m_parameters = parameters;
    m_state = DeviceState{};
    m_inScene = false;
    m_textures = {};
    m_streams = {};
    // The declaration cached by SetVertexFormat is kept, as it depends on the format code alone.
    m_indices.reset();
    m_vertexFormat = 0;
    m_declaration.reset();
    m_activeDeclaration.reset();
    OnCall({DeviceCallKind::Reset, 0, 0, 0});
    return true;
}

// Begin and end must alternate: a second BeginScene without an EndScene returns false and isn't
// reported.
bool GraphicsDevice::BeginScene()
{
    if (m_inScene)
        return false;
    m_inScene = true;
    OnCall({DeviceCallKind::BeginScene, 0, 0, 0});
    return true;
}

bool GraphicsDevice::EndScene()
{
    if (!m_inScene)
        return false;
    m_inScene = false;
    OnCall({DeviceCallKind::EndScene, 0, 0, 0});
    return true;
}

void GraphicsDevice::Clear(std::uint32_t flags, PackedColour colour, float depth, std::uint32_t stencil)
{
    // Flags with none of the three known bits are dropped before they are reported or carried out.
    if ((flags & (ClearTarget | ClearDepth | ClearStencil)) == 0)
        return;
    OnCall({DeviceCallKind::Clear, 0, flags, colour});
    DoClear(flags, colour, depth, stencil);
}

PresentResult GraphicsDevice::Present()
{
    OnCall({DeviceCallKind::Present, 0, 0, 0});
    return DoPresent();
}

void GraphicsDevice::SetRenderState(RenderState state, std::uint32_t value)
{
    // Count is the size of the state array, so this also guards the indexing below.
    if (state >= RenderState::Count)
        return;
    m_state.render[static_cast<std::size_t>(state)] = value;
    OnCall({DeviceCallKind::RenderState, 0, static_cast<std::uint32_t>(state), value});
}

// An unknown state reads as 0, which a caller can't tell from a stored 0.
std::uint32_t GraphicsDevice::GetRenderState(RenderState state) const
{
    return state < RenderState::Count ? m_state.render[static_cast<std::size_t>(state)] : 0;
}

void GraphicsDevice::SetSamplerState(int sampler, SamplerState state, std::uint32_t value)
{
    if (!ValidSampler(sampler) || state >= SamplerState::Count)
        return;
    m_state.sampler[static_cast<std::size_t>(sampler)][static_cast<std::size_t>(state)] = value;
    OnCall({DeviceCallKind::SamplerState, sampler, static_cast<std::uint32_t>(state), value});
}

std::uint32_t GraphicsDevice::GetSamplerState(int sampler, SamplerState state) const
{
    if (!ValidSampler(sampler) || state >= SamplerState::Count)
        return 0;
    return m_state.sampler[static_cast<std::size_t>(sampler)][static_cast<std::size_t>(state)];
}

void GraphicsDevice::SetTextureStageState(int stage, TextureStageState state, std::uint32_t value)
{
    if (!ValidStage(stage) || state >= TextureStageState::Count)
        return;
    m_state.stage[static_cast<std::size_t>(stage)][static_cast<std::size_t>(state)] = value;
    OnCall({DeviceCallKind::TextureStageState, stage, static_cast<std::uint32_t>(state), value});
}

std::uint32_t GraphicsDevice::GetTextureStageState(int stage, TextureStageState state) const
{
    if (!ValidStage(stage) || state >= TextureStageState::Count)
        return 0;
    return m_state.stage[static_cast<std::size_t>(stage)][static_cast<std::size_t>(state)];
}

void GraphicsDevice::SetTransform(TransformKind kind, const Matrix4& matrix)
{
    if (kind >= TransformKind::Count)
        return;
    m_state.transform[static_cast<std::size_t>(kind)] = matrix;
    OnCall({DeviceCallKind::Transform, static_cast<int>(kind), 0, 0});
}

// Returns a reference into the device state, so a later SetTransform or Reset changes what it
// shows; copy it to keep the old matrix.
const Matrix4& GraphicsDevice::GetTransform(TransformKind kind) const
{
    // Static because the method returns a reference, which needs an object that outlives the call.
    static const Matrix4 identity{};
    return kind < TransformKind::Count ? m_state.transform[static_cast<std::size_t>(kind)] : identity;
}

void GraphicsDevice::SetLight(int index, const Light& light)
{
    if (!ValidLight(index))
        return;
    m_state.light[static_cast<std::size_t>(index)] = light;
    OnCall({DeviceCallKind::Light, index, 0, 0});
}

// Returns a copy, so editing the result changes nothing until it is passed to SetLight.
Light GraphicsDevice::GetLight(int index) const
{
    return ValidLight(index) ? m_state.light[static_cast<std::size_t>(index)] : Light{};
}

void GraphicsDevice::LightEnable(int index, bool enable)
{
    // A light enabled before it was ever set shines with the default light.
    if (!ValidLight(index))
        return;
    m_state.lightEnabled[static_cast<std::size_t>(index)] = enable;
    OnCall({DeviceCallKind::LightEnable, index, 0, enable ? 1u : 0u});
}

bool GraphicsDevice::IsLightEnabled(int index) const
{
    return ValidLight(index) && m_state.lightEnabled[static_cast<std::size_t>(index)];
}

void GraphicsDevice::SetMaterial(const Material& material)
{
    m_state.material = material;
    OnCall({DeviceCallKind::Material, 0, 0, 0});
}

// Returns null if any element names a stream the device doesn't have. StreamsHold indexes the
// stream table with that number unchecked, so it relies on declarations keeping to this limit.
std::shared_ptr<VertexDeclaration> GraphicsDevice::CreateVertexDeclaration(std::vector<VertexElement> elements)
{
    for (const VertexElement& element : elements) {
        if (element.stream >= kMaxVertexStreams)
            return nullptr;
    }
    return std::make_shared<VertexDeclaration>(std::move(elements));
}

void GraphicsDevice::SetTexture(int stage, std::shared_ptr<Texture2D> texture)
{
    if (!ValidStage(stage))
        return;
    // Taken before the move below, which leaves texture empty.
    const std::uint32_t bound = texture ? 1u : 0u;
    m_textures[static_cast<std::size_t>(stage)] = std::move(texture);
    OnCall({DeviceCallKind::Texture, stage, 0, bound});
}

// Refers to the slot itself, so a later SetTexture for the stage replaces what the caller sees;
// copy the pointer to hold on to the texture.
const std::shared_ptr<Texture2D>& GraphicsDevice::GetTexture(int stage) const
{
    static const std::shared_ptr<Texture2D> none;
    return ValidStage(stage) ? m_textures[static_cast<std::size_t>(stage)] : none;
}

// A null buffer is accepted and unbinds the stream; buffer-based draws whose declaration uses it
// then fail in StreamsHold. Offset and stride are checked against the buffer size at draw time,
// not here.
void GraphicsDevice::SetStreamSource(int stream, std::shared_ptr<VertexBuffer> buffer, std::uint32_t offset,
                                     std::uint32_t stride)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return;
    m_streams[static_cast<std::size_t>(stream)] = StreamBinding{std::move(buffer), offset, stride};
    OnCall({DeviceCallKind::StreamSource, stream, offset, stride});
}

const StreamBinding& GraphicsDevice::GetStreamSource(int stream) const
{
    static const StreamBinding none;
    return stream >= 0 && stream < kMaxVertexStreams ? m_streams[static_cast<std::size_t>(stream)] : none;
}

void GraphicsDevice::SetIndices(std::shared_ptr<IndexBuffer> indices)
{
    m_indices = std::move(indices);
    // Reads the member because the argument has been moved from.
    OnCall({DeviceCallKind::Indices, 0, 0, m_indices ? 1u : 0u});
}

// A format and an explicit declaration exclude each other, and the last one set wins. Format 0
// leaves no active declaration, so draws are refused until another is set.
void GraphicsDevice::SetVertexFormat(std::uint32_t format)
{
    m_vertexFormat = format;
    m_declaration.reset();
    // Sprites set the same format for every quad; build its declaration once.
    if (format != 0 && format != m_formatDeclarationOf) {
        // Replaces the single cached declaration: setting A, A, B builds two, and going back to A
        // builds a third. Setting 0 in between keeps the cache.
        m_formatDeclaration = std::make_shared<VertexDeclaration>(ElementsOfVertexFormat(format));
        m_formatDeclarationOf = format;
    }
    m_activeDeclaration = format != 0 ? m_formatDeclaration : nullptr;
    OnCall({DeviceCallKind::VertexFormat, 0, 0, format});
}

// Null is allowed and leaves nothing to draw with, even if a vertex format was active before.
void GraphicsDevice::SetVertexDeclaration(std::shared_ptr<VertexDeclaration> declaration)
{
    m_vertexFormat = 0;
    m_declaration = std::move(declaration);
    m_activeDeclaration = m_declaration;
    OnCall({DeviceCallKind::VertexDeclaration, 0, 0, m_declaration ? 1u : 0u});
}

// Checks that every element of the active declaration can be read for the whole vertex range.
// Callers must have made sure that m_activeDeclaration isn't null.
bool GraphicsDevice::StreamsHold(std::uint32_t firstVertex, std::uint32_t vertexCount) const
{
    if (vertexCount == 0)
        return true;
    for (const VertexElement& element : m_activeDeclaration->GetElements()) {
        const StreamBinding& stream = m_streams[element.stream];
        if (!stream.buffer)
            return false;
        // One past the last byte read, summed in 64 bits so large inputs don't wrap. Offset 0,
        // first vertex 10, 3 vertices, stride 24 and a 4-byte element at 12 give 12 * 24 + 12 + 4
        // = 304, so the buffer must hold at least 304 bytes.
        const std::uint64_t last = static_cast<std::uint64_t>(stream.offset) +
            static_cast<std::uint64_t>(firstVertex + std::uint64_t{vertexCount} - 1) * stream.stride + element.offset +
            DeclTypeSize(element.type);
        if (last > stream.buffer->GetSize())
            return false;
    }
    return true;
}

bool GraphicsDevice::IndicesFit(std::uint32_t startIndex, std::uint32_t count, std::int32_t baseVertex) const
{
    if (!m_indices)
        return false;
    const std::uint32_t size = m_indices->GetIndexSize();
    // The index range itself must lie in the buffer: start 6 and count 6 with 2-byte indices need
    // 24 bytes. This has to precede the scan below, which reads those bytes.
    if ((std::uint64_t{startIndex} + count) * size > m_indices->GetSize())
        return false;
    if (count == 0)
        return true;
    // Every vertex an index reaches must lie in the streams. The range of the
    // whole buffer is cached, so a draw whose worst case fits costs nothing;
    // only a draw near the edge scans its own indices.
    const auto fits = [this, baseVertex](const IndexBuffer::IndexRange& range) {
        // Signed 64-bit sums let a negative base vertex work: base -4 with indices 4 to 7 reaches
        // vertices 0 to 3, while an index of 3 would give -1 and fail.
        const std::int64_t lowest = std::int64_t{baseVertex} + range.lowest;
        const std::int64_t highest = std::int64_t{baseVertex} + range.highest;
        if (lowest < 0 || highest > UINT32_MAX)
            return false;
        // Checks from vertex 0 up to the highest one reached; the lowest needs no separate stream
        // check once it isn't negative.
        return StreamsHold(0, static_cast<std::uint32_t>(highest + 1));
    };
    if (fits(m_indices->GetIndexRange()))
        return true;
    return fits(ScanIndices(m_indices->Data() + std::size_t{startIndex} * size, count, size));
}

bool GraphicsDevice::DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    const std::uint32_t vertices = VerticesForPrimitives(type, primitiveCount);
    // The order matters: StreamsHold dereferences the active declaration, so the null test must
    // come first.
    if (vertices == 0 || !m_activeDeclaration || !StreamsHold(startVertex, vertices))
        return false;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = vertices;
    call.startVertex = startVertex;
    OnCall({DeviceCallKind::Draw, 0, static_cast<std::uint32_t>(call.type), call.primitiveCount});
    DoDraw(call);
    return true;
}

bool GraphicsDevice::DrawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertex, std::uint32_t minIndex,
                                          std::uint32_t vertexCount, std::uint32_t startIndex,
                                          std::uint32_t primitiveCount)
{
    (void)minIndex;  // a hint only; the indices themselves are checked
    (void)vertexCount;
    const std::uint32_t indices = VerticesForPrimitives(type, primitiveCount);
    if (indices == 0 || !m_activeDeclaration || !IndicesFit(startIndex, indices, baseVertex))
        return false;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    // Holds the number of indices to read, not the vertexCount argument.
    call.vertexCount = indices;
    call.indexed = true;
    call.baseVertex = baseVertex;
    call.startIndex = startIndex;
    OnCall({DeviceCallKind::Draw, 0, static_cast<std::uint32_t>(call.type), call.primitiveCount});
    DoDraw(call);
    return true;
}

// Draws straight from caller memory as stream 0. The size of that memory can't be checked here, so
// the caller must supply enough vertices, each stride bytes after the last.
bool GraphicsDevice::DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                                     std::uint32_t stride)
{
    const std::uint32_t count = VerticesForPrimitives(type, primitiveCount);
    if (count == 0 || vertices == nullptr || stride == 0 || !m_activeDeclaration)
        return false;
    for (const VertexElement& element : m_activeDeclaration->GetElements()) {
        // Only one stream is supplied, so elements of other streams are refused. Each element must
        // also end within the stride: 12 bytes at offset 12 need a stride of at least 24.
        if (element.stream != 0 || element.offset + DeclTypeSize(element.type) > stride)
            return false;
    }
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = count;
    call.immediate = true;
    call.immediateData = vertices;
    call.immediateStride = stride;
    DoDraw(call);
    // The call uses up stream 0 and the index binding, so both must be set again before the next
    // draw that reads them.
    m_streams[0] = StreamBinding{};
    m_indices.reset();
    return true;
}

}  // namespace Platform
