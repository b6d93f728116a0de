/*
 * Matches a mesh's vertex and index streams to the passes of its effects and draws the result.
 * GetEffectRecords builds one record per effect on demand through BuildPassDeclaration, and a
 * setter that changes the streams or the group drops the records so that the next call builds them
 * again. The Geometry constructor pairs effect parameters with properties by name, in record
 * order, so one effect index selects from both lists. Draw copies the paired values into the
 * effect and then runs its passes. Records can be built without a device, in which case the vertex
 * declaration is made at the first draw.
 */
#include "engine/render/Geometry.h"

#include "engine/render/DeviceAccess.h"
#include "platform/gfx/GraphicsDevice.h"

#include <algorithm>
#include <optional>

namespace Brimsel {
namespace {

// Translates case by case, so the two enums need not share their numbering. A type with no device
// counterpart gives nullopt, and the caller then leaves the element out.
std::optional<Platform::DeclType> ToDeviceDeclType(DeclType type)
{
    switch (type) {
    case DeclType::Float1: return Platform::DeclType::Float1;
    case DeclType::Float2: return Platform::DeclType::Float2;
    case DeclType::Float3: return Platform::DeclType::Float3;
    case DeclType::Float4: return Platform::DeclType::Float4;
    case DeclType::Colour: return Platform::DeclType::Colour;
    case DeclType::UByte4: return Platform::DeclType::UByte4;
    case DeclType::Short2: return Platform::DeclType::Short2;
    case DeclType::Short4: return Platform::DeclType::Short4;
    case DeclType::UByte4N: return Platform::DeclType::UByte4N;
    case DeclType::Short2N: return Platform::DeclType::Short2N;
    case DeclType::Short4N: return Platform::DeclType::Short4N;
    case DeclType::UShort2N: return Platform::DeclType::UShort2N;
    case DeclType::UShort4N: return Platform::DeclType::UShort4N;
    case DeclType::Float16x2: return Platform::DeclType::Half2;
    case DeclType::Float16x4: return Platform::DeclType::Half4;
    default: return std::nullopt;
    }
}

}  // namespace

const std::vector<EffectRecord>& GeometryBinding_PC::GetEffectRecords()
{
    // An empty list means not built yet. Without a group there is nothing to build from, and a
    // later SetEffectGroup still takes effect.
    if (!m_effectRecords.empty() || !m_effectGroup)
        return m_effectRecords;
    for (const SmartPtr<Effect>& effect : m_effectGroup->GetEffects()) {
        EffectRecord record;
        record.effect = effect;
        // An entry under the effect's name takes precedence over the default even if it holds
        // null, and a null stream makes Draw skip the passes.
        auto named = m_indexStreamsByEffect.find(effect->GetName());
        const SmartPtr<IIndexStream> indexStream =
            named != m_indexStreamsByEffect.end() ? named->second : m_defaultIndexStream;
        record.passes.resize(effect->GetPassCount());
        for (std::uint32_t p = 0; p < effect->GetPassCount(); ++p) {
            BuildPassDeclaration(effect->GetPassInputs(p), *this, record.passes[p]);
            record.passes[p].indexStream = indexStream;
        }
        m_effectRecords.push_back(std::move(record));
    }
    return m_effectRecords;
}

// The order of calls matters: when two streams hold an element of the same name, the one added
// first supplies it. Null and repeated streams are ignored.
void GeometryBinding::AddVertexStream(const SmartPtr<IVertexStream>& stream)
{
    if (!stream || std::find(m_vertexStreams.begin(), m_vertexStreams.end(), stream) != m_vertexStreams.end())
        return;
    m_vertexStreams.push_back(stream);
    DropRecords();
}

void GeometryBinding::SetIndexStream(const SmartPtr<IIndexStream>& stream, const std::string& effectName)
{
    SmartPtr<IIndexStream>& slot = effectName.empty() ? m_defaultIndexStream : m_indexStreamsByEffect[effectName];
    if (slot == stream)
        return;
    slot = stream;
    // Each pass record holds its own reference to the index stream, so records kept from before
    // would go on drawing with the old one.
    DropRecords();
}

void GeometryBinding::SetEffectGroup(const SmartPtr<EffectGroup>& group)
{
    if (m_effectGroup == group)
        return;
    m_effectGroup = group;
    DropRecords();
    // Raised last, so a handler that asks for the effect records gets those of the new group. The
    // other setters do not raise it.
    Changed.Invoke(*this);
}

void BuildPassDeclaration(const std::vector<PassInput>& inputs, const GeometryBinding_PC& binding, PassRecord& record)
{
    // Inputs still without a supplier. An input leaves the list at its first match, which keeps it
    // from being fed by two streams; one without an element name never matches and stays to the
    // end.
    std::vector<const PassInput*> remaining;
    for (const PassInput& input : inputs)
        remaining.push_back(&input);
    record.streams.clear();
    record.elements.clear();
    for (const SmartPtr<IVertexStream>& stream : binding.GetVertexStreams()) {
        if (remaining.empty())
            break;
        const std::vector<DeclElement>& elements = stream->GetDeclElements();
        // Numbers count only the streams that are used, because a stream is appended below only if
        // it supplied something. If the second of three streams matches nothing, the third gets
        // number 1, which is also its position in record.streams.
        const auto streamNumber = static_cast<std::uint16_t>(record.streams.size());
        bool supplied = false;
        for (auto it = remaining.begin(); it != remaining.end();) {
            const PassInput& input = **it;
            auto match = std::find_if(elements.begin(), elements.end(), [&](const DeclElement& e) {
                return input.elementName && NamesMatch(e.name, input.elementName);
            });
            if (match == elements.end()) {
                ++it;
                continue;
            }
            // The device knows only the usages and types its programs read;
            // an input it cannot express stays unfed.
            const auto type = ToDeviceDeclType(match->declType);
            const auto usage = ToDeviceUsage(input.usage);
            if (type && usage) {
                record.elements.push_back(Platform::VertexElement{streamNumber, match->offset, *type, *usage,
                                                                  static_cast<std::uint8_t>(input.usageIndex)});
            }
            // Set outside the test above, so an input whose type or usage cannot be translated is
            // used up as well: later streams are not searched for it, and this stream keeps its
            // number.
            supplied = true;
            it = remaining.erase(it);
        }
        if (supplied)
            record.streams.push_back(stream);
    }
    // With no ready device the declaration stays null, and EnsurePassDeclaration makes it later
    // from the stored elements.
    record.declaration.reset();
    if (Platform::GraphicsDevice* device = ReadyDevice())
        record.declaration = device->CreateVertexDeclaration(record.elements);
}

const std::shared_ptr<Platform::VertexDeclaration>&
GeometryBinding_PC::EnsurePassDeclaration(std::size_t effect, std::size_t pass, Platform::GraphicsDevice& device)
{
    // Both indexes are checked by at(), which throws when one is out of range. The returned
    // reference points into the record and ends with it when the records are dropped. If creation
    // yields null, the next call tries again.
    PassRecord& record = m_effectRecords.at(effect).passes.at(pass);
    if (record.declaration == nullptr)
        record.declaration = device.CreateVertexDeclaration(record.elements);
    return record.declaration;
}

// Creates the property list before pairing, since the pairs keep raw pointers into it or into a
// parent list that it holds on to. Without a binding the list has no properties of its own, but
// lookups still reach the shared ones.
Geometry::Geometry(SmartPtr<GeometryBinding> binding, SmartPtr<SharedEffectProperties> sharedProperties)
    : m_binding(std::move(binding))
{
    std::vector<PropertySpec> descriptions;
    if (m_binding && m_binding->GetEffectGroup())
        descriptions = m_binding->GetEffectGroup()->GetParameterSpecs();
    m_properties.Create(descriptions, std::move(sharedProperties));
    if (!m_binding)
        return;
    for (const EffectRecord& record : m_binding->GetEffectRecords()) {
        ParameterBinding parameters;
        parameters.effect = record.effect;
        parameters.properties = &m_properties;
        if (record.effect) {
            for (const ParameterDescriptor& descriptor : record.effect->GetParameterDescriptors()) {
                // A descriptor that no list of the chain defines gets no pair, so
                // ApplyParameterBinding leaves that parameter alone.
                if (EffectProperty* property = m_properties.FindProperty(descriptor.name->GetText()))
                    parameters.pairs.emplace_back(&descriptor, property);
            }
        }
        // Added even for a null effect, so that positions keep matching those of the records.
        m_parameterBindings.push_back(std::move(parameters));
    }
}

Geometry::~Geometry() = default;

// Copies the current property values into the effect. The pairs point at live properties, so a
// value changed since the last draw is picked up without pairing again.
void ApplyParameterBinding(const ParameterBinding& binding)
{
    Effect* effect = binding.effect.Get();
    if (effect == nullptr)
        return;
    // Reused across draws: every parameter of every draw passes through here.
    thread_local std::vector<std::uint8_t> bytes;
    for (const auto& [descriptor, property] : binding.pairs) {
        const std::uint32_t n = descriptor->elementCount;
        const std::uint32_t handle = descriptor->handle;
        const ParameterKind kind = descriptor->kind;
        if (kind == ParameterKind::Texture2D) {
            // An empty property samples opaque white, as an unbound stage does.
            effect->SetTextureValue(handle, property->GetTexture());
            continue;
        }
        // The typed accessors return null for a property of another kind, so this test is what
        // allows the loop below to use their results unchecked.
        if (kind == ParameterKind::VolumeTexture || kind == ParameterKind::CubeTexture || property->GetKind() != kind)
            continue;
        // Elements are packed without padding: two Float3 values make 24 bytes and three Bools
        // make 3. Clearing keeps the capacity for the next parameter.
        bytes.clear();
        auto append = [](const void* value, std::size_t size) {
            const auto* b = static_cast<const std::uint8_t*>(value);
            bytes.insert(bytes.end(), b, b + size);
        };
        for (std::uint32_t i = 0; i < n; ++i) {
            switch (kind) {
            case ParameterKind::Integer: append(property->Integer(i), 4); break;
            case ParameterKind::Float: append(property->Float(i), 4); break;
            case ParameterKind::Bool: append(property->Bool(i), 1); break;
            case ParameterKind::Matrix: append(property->Matrix(i), 64); break;
            case ParameterKind::Float2: append(property->Vector2(i)->data(), 8); break;
            case ParameterKind::Float3: append(property->Vector3(i)->data(), 12); break;
            case ParameterKind::Float4: append(property->Vector4(i)->data(), 16); break;
            default: break;
            }
        }
        effect->SetValue(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
}

void Geometry::Draw()
{
    if (!m_binding)
        return;
    const std::vector<EffectRecord>& records = m_binding->GetEffectRecords();
    // The current effect starts at -1, so nothing is drawn until one is selected. The index is
    // held against both lists because records can be rebuilt later, while the parameter bindings
    // are made once in the constructor.
    if (m_currentEffect < 0 || static_cast<std::size_t>(m_currentEffect) >= records.size() ||
        static_cast<std::size_t>(m_currentEffect) >= m_parameterBindings.size())
        return;
    const EffectRecord& record = records[static_cast<std::size_t>(m_currentEffect)];
    Platform::GraphicsDevice* device = ReadyDevice();
    if (!record.effect || device == nullptr)
        return;
    ApplyParameterBinding(m_parameterBindings[static_cast<std::size_t>(m_currentEffect)]);
    Effect& effect = *record.effect;
    if (!effect.Begin())
        return;
    for (std::uint32_t p = 0; p < record.passes.size(); ++p) {
        const PassRecord& pass = record.passes[p];
        if (!pass.indexStream || pass.streams.empty())
            continue;
        // The shortest stream sets the limit, so no stream is read past its end: with 24 and 20
        // vertices, 20 are used.
        std::uint32_t vertexCount = UINT32_MAX;
        for (std::size_t i = 0; i < pass.streams.size(); ++i) {
            const IVertexStream& stream = *pass.streams[i];
            device->SetStreamSource(static_cast<int>(i), stream.GetVertexBuffer(), 0, stream.GetVertexSize());
            vertexCount = std::min(vertexCount, stream.GetVertexCount());
        }
        device->SetVertexDeclaration(
            m_binding->EnsurePassDeclaration(static_cast<std::size_t>(m_currentEffect), p, *device));
        IIndexStream& indices = *pass.indexStream;
        indices.PrepareIndexBuffer();
        effect.BeginPass(p);
        effect.CommitChanges();
        const Platform::PrimitiveType type = ToD3DPrimitiveType(indices.GetPrimitiveType());
        // A stream with no indices still names the primitive type, and the vertices are then drawn
        // in order. With indices but no buffer nothing is drawn, yet the pass is still ended.
        if (indices.GetIndexCount() != 0) {
            if (indices.GetIndexBuffer() != nullptr) {
                device->SetIndices(indices.GetIndexBuffer());
                device->DrawIndexedPrimitive(type, 0, 0, vertexCount, 0, GetPrimitiveCount(indices));
            }
        } else {
            device->DrawPrimitive(type, 0, PrimitiveCountOf(indices.GetPrimitiveType(), vertexCount));
        }
        effect.EndPass();
    }
    effect.End();
    // Leaves no program set for whatever draws next.
    device->SetProgram(nullptr);
}

}  // namespace Brimsel
