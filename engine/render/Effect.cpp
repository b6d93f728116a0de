/*
 * Turns an effect block into parameter descriptors, value slots and shader programs, and applies
 * them to the graphics device pass by pass. Handles tie this together: one depth-first count over
 * the parameter tree numbers the slots, and the descriptors carry those numbers. Setting a value
 * only stores it; Begin makes the programs when needed, and BeginPass sends the pass states and
 * stored values before selecting the program, so Begin has to come first. Effect groups merge the
 * parameters of several effects into one list sorted by name.
 */
#include "engine/render/Effect.h"

#include "engine/render/DeviceAccess.h"
#include "platform/gfx/GraphicsDevice.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>

namespace Brimsel {
namespace {

// Classic render-state numbers of the states a pass may set.
std::optional<Platform::RenderState> DeviceRenderState(std::uint32_t state)
{
    using RS = Platform::RenderState;
    switch (state) {
    case 7: return RS::ZEnable;
    case 14: return RS::ZWriteEnable;
    case 15: return RS::AlphaTestEnable;
    case 19: return RS::SrcBlend;
    case 20: return RS::DestBlend;
    case 22: return RS::CullMode;
    case 23: return RS::ZFunc;
    case 24: return RS::AlphaRef;
    case 25: return RS::AlphaFunc;
    case 27: return RS::AlphaBlendEnable;
    case 137: return RS::Lighting;
    case 171: return RS::BlendOp;
    // A number outside the list is no error: BeginPass skips that state and goes on with the next.
    default: return std::nullopt;
    }
}

using SemanticKey = std::pair<DeclUsage, std::uint32_t>;

// Keeps the string annotations whose names parse as semantics: TEXCOORD1 with the value "uv2"
// gives {TexCoord, 1} -> "uv2". TEXCOORD and TEXCOORD0 share a key, and emplace lets the earlier
// one win.
std::map<SemanticKey, std::string> ReadSemanticAnnotations(const std::vector<EffectAnnotation>& annotations)
{
    std::map<SemanticKey, std::string> names;
    for (const EffectAnnotation& a : annotations) {
        DeclUsage usage;
        std::uint32_t index = 0;
        // The usage has no start value and may be read only after a successful parse, since a
        // failed one leaves both outputs untouched.
        if (a.isString && ParseSemanticName(a.name, usage, index))
            names.emplace(SemanticKey{usage, index}, a.value);
    }
    return names;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The size test must come first, because this form of std::equal reads as many characters from
    // b as a has. The casts keep negative char values away from tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "type::Ignored" in any case marks a parameter the engine never binds.
bool IsIgnoredSemantic(std::string_view semantic)
{
    // More than 6 characters guarantees that substr(6) is in range: "TYPE::ignored" splits into
    // "TYPE", "::" and "ignored".
    return semantic.size() > 6 && EqualsIgnoringCase(semantic.substr(0, 4), "type") && semantic.substr(4, 2) == "::" &&
        EqualsIgnoringCase(semantic.substr(6), "Ignored");
}

// Number of handles a parameter takes: one for itself plus those of its members at every depth. A
// struct of two floats and a nested struct of one float takes 1 + 2 + (1 + 1) = 5.
std::uint32_t SubtreeSize(const EffectParameterInfo& p)
{
    std::uint32_t n = 1;
    for (const EffectParameterInfo& m : p.members)
        n += SubtreeSize(m);
    return n;
}

// Gives nullopt for what the engine cannot set as a value, such as a struct, a sampler or a matrix
// other than 4x4 floats. Such a parameter gets neither a descriptor nor a uniform name, but keeps
// its handle.
std::optional<ParameterKind> KindOf(const EffectParameterInfo& p)
{
    switch (p.parameterClass) {
    case ParameterClass::MatrixRows:
    case ParameterClass::MatrixColumns:
        if (p.type == ParameterType::Float && p.rows == 4 && p.columns == 4)
            return ParameterKind::Matrix;
        return std::nullopt;
    case ParameterClass::Scalar:
    case ParameterClass::Vector:
    case ParameterClass::Object:
        switch (p.type) {
        case ParameterType::Bool: return ParameterKind::Bool;
        case ParameterType::Int: return ParameterKind::Integer;
        case ParameterType::Float:
            // By column count: 0 or 1 is a single float, 4 or more is Float4.
            if (p.columns <= 1)
                return ParameterKind::Float;
            if (p.columns == 2)
                return ParameterKind::Float2;
            if (p.columns == 3)
                return ParameterKind::Float3;
            return ParameterKind::Float4;
        case ParameterType::Texture2D: return ParameterKind::Texture2D;
        case ParameterType::Texture3D: return ParameterKind::VolumeTexture;
        case ParameterType::TextureCube: return ParameterKind::CubeTexture;
        default: return std::nullopt;
        }
    default: return std::nullopt;
    }
}

bool IsSampler(ParameterType type)
{
    return type == ParameterType::Sampler2D || type == ParameterType::Sampler3D || type == ParameterType::SamplerCube;
}

}  // namespace

// Usages without a device counterpart give nullopt, and PreparePrograms then leaves the input out
// of the program's attributes.
std::optional<Platform::DeclUsage> ToDeviceUsage(DeclUsage usage)
{
    switch (usage) {
    case DeclUsage::Position: return Platform::DeclUsage::Position;
    case DeclUsage::Normal: return Platform::DeclUsage::Normal;
    case DeclUsage::TexCoord: return Platform::DeclUsage::TexCoord;
    case DeclUsage::Color: return Platform::DeclUsage::Colour;
    default: return std::nullopt;
    }
}

// Splits the trailing digits off as the index, so "TEXCOORD3" gives TexCoord and 3, and "NORMAL"
// gives Normal and 0. The match is case-sensitive.
bool ParseSemanticName(const std::string& text, DeclUsage& usage, std::uint32_t& usageIndex)
{
    static const std::map<std::string, DeclUsage, std::less<>> table = {
        {"POSITION", DeclUsage::Position},
        {"BLENDWEIGHT", DeclUsage::BlendWeight},
        {"BLENDINDICES", DeclUsage::BlendIndices},
        {"NORMAL", DeclUsage::Normal},
        {"PSIZE", DeclUsage::PSize},
        {"TEXCOORD", DeclUsage::TexCoord},
        {"TANGENT", DeclUsage::Tangent},
        {"BINORMAL", DeclUsage::Binormal},
        {"TESSFACTOR", DeclUsage::TessFactor},
        {"POSITIONT", DeclUsage::PositionT},
        {"COLOR", DeclUsage::Color},
        {"FOG", DeclUsage::Fog},
        {"DEPTH", DeclUsage::Depth},
        {"SAMPLE", DeclUsage::Sample},
    };
    std::size_t digits = text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1])))
        --digits;
    // Nine digits at most, so the largest index, 999999999, fits in 32 bits and stoul cannot throw
    // for range.
    if (text.size() - digits > 9)
        return false;
    const auto found = table.find(std::string_view(text).substr(0, digits));
    if (found == table.end())
        return false;
    usage = found->second;
    usageIndex = digits == text.size() ? 0 : static_cast<std::uint32_t>(std::stoul(text.substr(digits)));
    return true;
}

void Effect_PC::CreateFromBlock(const std::uint8_t* bytes, std::size_t size)
{
    // The technique pointer points into m_block, so it is dropped before the block is read again.
    // With m_valid false, Begin refuses the effect until everything below has succeeded.
    m_valid = false;
    m_technique = nullptr;
    m_passInputs.clear();
    m_descriptors.clear();
    m_values.clear();
    // A failed read may leave the block half filled; an empty one gives no handles and no
    // techniques, so the effect ends up invalid.
    if (!ReadEffectBlock(bytes, size, m_block))
        m_block = EffectBlockInfo{};
    std::uint32_t handles = 0;
    for (const EffectParameterInfo& p : m_block.parameters)
        handles += SubtreeSize(p);
    // The slots must all exist before NameUniforms runs, as it indexes them by handle without a
    // range check.
    m_values.resize(handles);
    std::uint32_t named = 0;
    NameUniforms(m_block.parameters, "", named);
    if (m_block.techniques.empty())
        return;
    m_technique = &m_block.techniques.front();
    BuildPassInputs(*m_technique);
    std::uint32_t nextHandle = 0;
    EnumerateParameters(m_block.parameters, "", nextHandle);
    m_valid = true;
}

// Finds the vertex element name for each input of each pass. An annotation on the pass wins over
// one on the technique for the same semantic.
void Effect_PC::BuildPassInputs(const EffectTechniqueInfo& technique)
{
    const auto techniqueNames = ReadSemanticAnnotations(technique.annotations);
    m_passInputs.resize(technique.passes.size());
    for (std::size_t i = 0; i < technique.passes.size(); ++i) {
        const EffectPassInfo& pass = technique.passes[i];
        const auto passNames = ReadSemanticAnnotations(pass.annotations);
        for (const EffectInputSemantic& input : pass.inputs) {
            const SemanticKey key{static_cast<DeclUsage>(input.usage), input.usageIndex};
            ImmutableName name;
            if (auto p = passNames.find(key); p != passNames.end())
                name = MakeImmutable(p->second);
            else if (auto t = techniqueNames.find(key); t != techniqueNames.end())
                name = MakeImmutable(t->second);
            // An input with no annotation is still added, without a name, so the list matches the
            // pass's inputs one for one; PreparePrograms skips it.
            m_passInputs[i].push_back(PassInput{name, 0, key.first, key.second});
        }
    }
}

// Makes the descriptors by walking the tree in the same order as NameUniforms. Both must advance
// nextHandle alike, or a descriptor would point at another parameter's slot.
void Effect_PC::EnumerateParameters(const std::vector<EffectParameterInfo>& parameters, const std::string& prefix,
                                    std::uint32_t& nextHandle)
{
    for (const EffectParameterInfo& p : parameters) {
        const std::uint32_t handle = nextHandle;
        nextHandle += 1;
        // The semantic, if there is one, replaces the name, and a struct's key becomes its
        // members' prefix: a struct with semantic "Light" and a plain member "range" gives
        // "Light.range".
        const std::string key = prefix + (p.semantic.empty() ? p.name : p.semantic);
        if (p.literal || IsIgnoredSemantic(p.semantic)) {
            // Skipped parameters still use up the handles of their whole subtree, which keeps the
            // later ones in step with m_values.
            for (const EffectParameterInfo& m : p.members)
                nextHandle += SubtreeSize(m);
            continue;
        }
        if (p.parameterClass == ParameterClass::Struct) {
            EnumerateParameters(p.members, key + ".", nextHandle);
            continue;
        }
        for (const EffectParameterInfo& m : p.members)
            nextHandle += SubtreeSize(m);
        if (IsSampler(p.type)) {
            // A sampler lends its descriptor the texture it samples.
            auto settings = std::find_if(p.annotations.begin(), p.annotations.end(), [](const EffectAnnotation& a) {
                return a.isString && a.name == "SamplerSettings";
            });
            if (settings == p.annotations.end())
                continue;
            std::uint32_t textureHandle = 0;
            bool found = false;
            // Works out the handle of the named top-level parameter by adding up the subtrees
            // before it: after a float (1) and a struct of two floats (3) it is 4.
            for (const EffectParameterInfo& top : m_block.parameters) {
                if (top.name == settings->value) {
                    found = true;
                    break;
                }
                textureHandle += SubtreeSize(top);
            }
            if (!found)
                continue;
            // Only descriptors made so far are searched, so the texture has to come before its
            // sampler in the block. The sampler itself gets no descriptor.
            for (ParameterDescriptor& d : m_descriptors) {
                if (EqualsIgnoringCase(d.name->GetText(), key) &&
                    (d.kind == ParameterKind::Texture2D || d.kind == ParameterKind::VolumeTexture ||
                     d.kind == ParameterKind::CubeTexture))
                    d.handle = textureHandle;
            }
            continue;
        }
        const std::optional<ParameterKind> kind = KindOf(p);
        if (!kind)
            continue;
        // An element count of 0 marks a parameter that is not an array, and is stored as 1.
        m_descriptors.push_back(
            ParameterDescriptor{MakeImmutable(key), *kind, p.elements == 0 ? 1 : p.elements, handle, 0});
    }
}

// Gives each slot its uniform name and type. Names are built from p.name alone, never from the
// semantic, so a descriptor and its uniform may be named differently and meet only through the
// handle.
void Effect_PC::NameUniforms(const std::vector<EffectParameterInfo>& parameters, const std::string& prefix,
                             std::uint32_t& nextHandle)
{
    for (const EffectParameterInfo& p : parameters) {
        ParameterValue& value = m_values[nextHandle];
        nextHandle += 1;
        const std::string name = prefix + p.name;
        if (p.parameterClass == ParameterClass::Struct) {
            NameUniforms(p.members, name + ".", nextHandle);
            continue;
        }
        for (const EffectParameterInfo& m : p.members)
            nextHandle += SubtreeSize(m);
        const std::optional<ParameterKind> kind = KindOf(p);
        if (!kind)
            continue;
        using UT = Platform::UniformType;
        switch (*kind) {
        case ParameterKind::Integer:
        case ParameterKind::Bool: value.uniformType = static_cast<std::uint32_t>(UT::Int); break;
        case ParameterKind::Float: value.uniformType = static_cast<std::uint32_t>(UT::Float); break;
        case ParameterKind::Float2: value.uniformType = static_cast<std::uint32_t>(UT::Vec2); break;
        case ParameterKind::Float3: value.uniformType = static_cast<std::uint32_t>(UT::Vec3); break;
        case ParameterKind::Float4: value.uniformType = static_cast<std::uint32_t>(UT::Vec4); break;
        case ParameterKind::Matrix: value.uniformType = static_cast<std::uint32_t>(UT::Mat4); break;
        default: value.isTexture = true; break;
        }
        value.uniform = name;
    }
}

// Programs are made once and kept until the device or the number of passes changes. A program that
// failed stays in the list, so later calls return false without building it again. Needs a
// technique, which Begin checks.
bool Effect_PC::PreparePrograms(Platform::GraphicsDevice& device)
{
    if (m_programDevice != &device || m_programs.size() != m_technique->passes.size()) {
        m_programs.clear();
        m_programDevice = &device;
        for (std::size_t p = 0; p < m_technique->passes.size(); ++p) {
            std::vector<Platform::ProgramAttribute> attributes;
            for (const PassInput& input : m_passInputs[p]) {
                const auto usage = ToDeviceUsage(input.usage);
                if (input.elementName && usage)
                    attributes.push_back(Platform::ProgramAttribute{input.elementName->GetText(), *usage,
                                                                    static_cast<std::uint8_t>(input.usageIndex)});
            }
            const EffectPassInfo& pass = m_technique->passes[p];
            m_programs.push_back(device.CreateProgram(pass.vertexSource, pass.fragmentSource, std::move(attributes)));
        }
    }
    return std::all_of(m_programs.begin(), m_programs.end(),
                       [](const auto& program) { return program != nullptr && program->IsValid(); });
}

// Sends every stored value to the program. Slots that were never set are skipped and leave the
// program or device as it was.
void Effect_PC::UploadValues(Platform::GraphicsDevice& device, Platform::ShaderProgram& program) const
{
    // Floats copied out of the byte store, reused across passes and draws.
    thread_local std::vector<float> data;
    for (const ParameterValue& value : m_values) {
        if (value.isTexture) {
            if (value.hasTexture)
                device.SetTexture(0, GetModelDeviceTexture(value.texture));
            continue;
        }
        if (value.uniform.empty() || value.bytes.empty())
            continue;
        const auto type = static_cast<Platform::UniformType>(value.uniformType);
        if (type == Platform::UniformType::Int) {
            std::int32_t number = 0;
            // A value shorter than 4 bytes, such as a one-byte bool, is read from its first byte;
            // the empty case was ruled out above.
            if (value.bytes.size() >= 4)
                std::memcpy(&number, value.bytes.data(), 4);
            else
                number = value.bytes[0];
            program.SetInt(value.uniform, number);
            continue;
        }
        const std::uint32_t floats = Platform::UniformTypeFloats(type);
        // Whole elements only: for a type of 3 floats, 30 bytes give 30 / 12 = 2 elements and the
        // last 6 bytes are ignored.
        const auto count = static_cast<std::uint32_t>(value.bytes.size() / (4 * floats));
        if (count == 0)
            continue;
        data.resize(static_cast<std::size_t>(count) * floats);
        std::memcpy(data.data(), value.bytes.data(), data.size() * 4);
        program.SetFloats(value.uniform, type, data.data(), count);
    }
}

// Succeeds without a ready device too; BeginPass then does nothing, so callers need no separate
// path. With a device, one unusable program makes the whole effect refuse.
bool Effect_PC::Begin()
{
    if (!m_valid || m_passInputs.empty())
        return false;
    Platform::GraphicsDevice* device = ReadyDevice();
    if (m_technique != nullptr && device != nullptr && !PreparePrograms(*device))
        return false;
    m_begun = true;
    return true;
}

void Effect_PC::BeginPass(std::uint32_t pass)
{
    m_activePass = pass;
    Platform::GraphicsDevice* ready = ReadyDevice();
    if (m_technique == nullptr || pass >= m_technique->passes.size() || ready == nullptr)
        return;
    Platform::GraphicsDevice& device = *ready;
    // Pass states are left in force afterwards; later draws rely on them.
    for (const EffectStatePair& s : m_technique->passes[pass].states) {
        if (const auto state = DeviceRenderState(s.state))
            device.SetRenderState(*state, s.value);
    }
    // Programs belong to the device they were made on. If the device has changed since Begin, the
    // pass sets its states but no program.
    if (m_programDevice == &device && pass < m_programs.size() && m_programs[pass]) {
        UploadValues(device, *m_programs[pass]);
        device.SetProgram(m_programs[pass]);
    }
}

void Effect_PC::End() { m_begun = false; }

// Copies the bytes, so the caller's data need not outlive the call. The value reaches the program
// at the next BeginPass; an unknown handle is ignored.
void Effect_PC::SetValue(std::uint32_t handle, const void* data, std::uint32_t byteCount)
{
    if (handle >= m_values.size())
        return;
    auto* bytes = static_cast<const std::uint8_t*>(data);
    m_values[handle].bytes.assign(bytes, bytes + byteCount);
}

void Effect_PC::SetTextureValue(std::uint32_t handle, const TextureRef& texture)
{
    if (handle < m_values.size()) {
        m_values[handle].texture = texture;
        m_values[handle].hasTexture = true;
    }
}

const std::vector<std::uint8_t>& Effect_PC::GetValue(std::uint32_t handle) const
{
    // Static, so that the reference returned for an unknown handle stays valid.
    static const std::vector<std::uint8_t> none;
    return handle < m_values.size() ? m_values[handle].bytes : none;
}

TextureRef Effect_PC::GetTextureValue(std::uint32_t handle) const
{
    return handle < m_values.size() ? m_values[handle].texture : TextureRef();
}

void Effect::AddPass(std::vector<PassInput> inputs) { m_passInputs.push_back(std::move(inputs)); }

// The handle is the index of the new slot, so slots may only be added at the end.
std::uint32_t Effect::AddParameter(std::string_view name, ParameterKind kind, std::uint32_t elementCount)
{
    const auto handle = static_cast<std::uint32_t>(m_values.size());
    m_values.emplace_back();
    m_descriptors.push_back(ParameterDescriptor{MakeImmutable(name), kind, elementCount, handle, 0});
    return handle;
}

EffectGroup::EffectGroup(const std::vector<SmartPtr<Effect>>& effects)
{
    for (const SmartPtr<Effect>& effect : effects)
        AddEffect(effect);
}

// Adds an effect unless one of the same name is held. It joins only if each parameter name it
// shares with the group agrees in kind and element count.
void EffectGroup::AddEffect(const SmartPtr<Effect>& effect)
{
    if (!effect)
        return;
    const std::string& effectName = effect->GetName();
    for (const SmartPtr<Effect>& held : m_effects) {
        if (held->GetName() == effectName)
            return;
    }
    for (const ParameterDescriptor& descriptor : effect->GetParameterDescriptors()) {
        const std::string& name = descriptor.name->GetText();
        auto it = std::lower_bound(m_parameters.begin(), m_parameters.end(), name,
                                   [](const Parameter& p, const std::string& n) { return p.name->GetText() < n; });
        if (it == m_parameters.end() || it->name->GetText() != name) {
            // Inserting at the lower bound keeps the list sorted, which the binary search for the
            // next descriptor depends on.
            m_parameters.insert(it, Parameter{descriptor.name, descriptor.kind, descriptor.elementCount});
            continue;
        }
        if (it->kind != descriptor.kind || it->elementCount != descriptor.elementCount)
            return;
    }
    auto at = std::lower_bound(m_effects.begin(), m_effects.end(), effectName,
                               [](const SmartPtr<Effect>& e, const std::string& n) { return e->GetName() < n; });
    m_effects.insert(at, effect);
}

std::vector<PropertySpec> EffectGroup::GetParameterSpecs() const
{
    std::vector<PropertySpec> descriptions;
    descriptions.reserve(m_parameters.size());
    for (const Parameter& p : m_parameters)
        descriptions.push_back(PropertySpec{p.name, p.kind, p.elementCount});
    return descriptions;
}

// Built on the first call and shared by all later ones. If the container yields no effects, the
// null result is kept as well, so callers must check for it.
SmartPtr<EffectGroup> GetDefaultEffectGroup()
{
    static const SmartPtr<EffectGroup> group = [] {
        const std::vector<SmartPtr<Effect>> effects = ReadEffectContainer(DefaultMeshEffect());
        return effects.empty() ? SmartPtr<EffectGroup>() : SmartPtr<EffectGroup>(new EffectGroup(effects));
    }();
    return group;
}

}  // namespace Brimsel
