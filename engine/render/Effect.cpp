#include "engine/render/Effect.h"

#include <algorithm>
#include <cstring>

namespace Brimsel {

bool Effect_PC::Begin()
{
    if (!m_valid || m_passInputs.empty())
        return false;
    m_begun = true;
    return true;
}

void Effect_PC::BeginPass(std::uint32_t pass)
{
    m_activePass = pass;
}

void Effect_PC::End()
{
    m_begun = false;
}

void Effect_PC::SetValue(std::uint32_t handle, const void* data, std::uint32_t byteCount)
{
    if (handle >= m_values.size())
        return;
    auto* bytes = static_cast<const std::uint8_t*>(data);
    m_values[handle].bytes.assign(bytes, bytes + byteCount);
}

void Effect_PC::SetTextureValue(std::uint32_t handle, const TextureRef& texture)
{
    if (handle < m_values.size())
        m_values[handle].texture = texture;
}

const std::vector<std::uint8_t>& Effect_PC::GetValue(std::uint32_t handle) const
{
    static const std::vector<std::uint8_t> none;
    return handle < m_values.size() ? m_values[handle].bytes : none;
}

TextureRef Effect_PC::GetTextureValue(std::uint32_t handle) const
{
    return handle < m_values.size() ? m_values[handle].texture : TextureRef();
}

void Effect::AddPass(std::vector<PassInput> inputs)
{
    m_passInputs.push_back(std::move(inputs));
}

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
    std::vector<PropertySpec> specs;
    specs.reserve(m_parameters.size());
    for (const Parameter& p : m_parameters)
        specs.push_back(PropertySpec{p.name, p.kind, p.elementCount});
    return specs;
}

namespace {

// The reflection of the built-in mesh effect: position, texture coordinate
// and colour in; world, camera, UV offset and diffuse map as parameters.
SmartPtr<Effect> MakeRigidBodyEffect()
{
    SmartPtr<Effect> effect(new Effect("RigidBody"));
    const ElementNames& names = GetElementNames();
    effect->AddPass({PassInput{names.position, 0, DeclUsage::Position, 0},
                     PassInput{names.texCoord0, 0, DeclUsage::TexCoord, 0},
                     PassInput{names.diffuse, 0, DeclUsage::Color, 0}});
    effect->AddParameter("UVWOffset", ParameterKind::Float3);
    effect->AddParameter("DiffuseMap", ParameterKind::Texture2D);
    effect->AddParameter("SceneCamera.View", ParameterKind::Matrix);
    effect->AddParameter("SceneCamera.Projection", ParameterKind::Matrix);
    effect->AddParameter("World", ParameterKind::Matrix);
    effect->SetValid(true);
    return effect;
}

}  // namespace

SmartPtr<EffectGroup> GetDefaultEffectGroup()
{
    static const SmartPtr<EffectGroup> group(new EffectGroup({MakeRigidBodyEffect()}));
    return group;
}

}  // namespace Brimsel
