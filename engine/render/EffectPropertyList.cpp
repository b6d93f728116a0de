/*
 * Stores effect parameter values and finds them by name. Create lays the values out in one array
 * per kind and gives each property a start index into the array of its kind, so an EffectProperty
 * is only a typed window onto its list's EffectValueBlock. FindProperty searches the sorted
 * properties of this list and then of each parent, and the typed accessors turn the result into a
 * pointer to the value. Create has to run before a list has properties of its own to find.
 */
#include "engine/render/EffectPropertyList.h"

#include <algorithm>

namespace Brimsel {
namespace {

template <class T>
T& ValueOrScratch(std::vector<T>& values, std::uint32_t index)
{
    // There is one scratch value per type T, shared by every block, so an accessor that returns a
    // reference has something to refer to when the index is out of range.
    static T scratch{};
    return index < values.size() ? values[index] : scratch;
}

std::uint32_t KindIndex(ParameterKind kind) { return static_cast<std::uint32_t>(kind); }

}  // namespace

std::int32_t& EffectValueBlock::Integer(std::uint32_t index) { return ValueOrScratch(m_integers, index); }
float& EffectValueBlock::Float(std::uint32_t index) { return ValueOrScratch(m_floats, index); }
std::uint8_t& EffectValueBlock::Bool(std::uint32_t index) { return ValueOrScratch(m_bools, index); }
Matrix44& EffectValueBlock::Matrix(std::uint32_t index) { return ValueOrScratch(m_matrices, index); }
FloatArray2& EffectValueBlock::Vector2(std::uint32_t index) { return ValueOrScratch(m_float2s, index); }
FloatArray3& EffectValueBlock::Vector3(std::uint32_t index) { return ValueOrScratch(m_float3s, index); }
FloatArray4& EffectValueBlock::Vector4(std::uint32_t index) { return ValueOrScratch(m_float4s, index); }

TextureRef& EffectValueBlock::Texture(ParameterKind kind, std::uint32_t index)
{
    static TextureRef scratch[3];
    // Kinds 7, 8 and 9 become slots 0, 1 and 2. A smaller kind wraps round in unsigned arithmetic,
    // so kind 3 gives 4294967292, and the single test below rejects it too.
    const std::uint32_t slot = KindIndex(kind) - KindIndex(ParameterKind::Texture2D);
    if (slot >= 3)
        return scratch[0];
    std::vector<TextureRef>& textures = m_textures[slot];
    return index < textures.size() ? textures[index] : scratch[slot];
}

// Replaces all arrays, so references taken from the accessors before this call must not be used
// after it.
void EffectValueBlock::Allocate(const std::array<std::uint32_t, kParameterKindCount>& counts)
{
    m_counts = counts;
    m_integers.assign(counts[KindIndex(ParameterKind::Integer)], 0);
    m_floats.assign(counts[KindIndex(ParameterKind::Float)], 0.0f);
    m_bools.assign(counts[KindIndex(ParameterKind::Bool)], 0);
    m_matrices.assign(counts[KindIndex(ParameterKind::Matrix)], Matrix44{});
    m_float2s.assign(counts[KindIndex(ParameterKind::Float2)], FloatArray2{});
    m_float3s.assign(counts[KindIndex(ParameterKind::Float3)], FloatArray3{});
    m_float4s.assign(counts[KindIndex(ParameterKind::Float4)], FloatArray4{});
    for (std::uint32_t slot = 0; slot < 3; ++slot)
        m_textures[slot].assign(counts[KindIndex(ParameterKind::Texture2D) + slot], TextureRef());
}

// The caller keeps i below the element count. The values of one kind lie end to end, so a larger i
// reaches the next property's values. With a start index of 4, Integer(2) refers to element 6 of
// the block.
std::int32_t* EffectProperty::Integer(std::uint32_t i) const
{
    return m_kind == ParameterKind::Integer ? &m_block->Integer(m_index + i) : nullptr;
}
float* EffectProperty::Float(std::uint32_t i) const
{
    return m_kind == ParameterKind::Float ? &m_block->Float(m_index + i) : nullptr;
}
std::uint8_t* EffectProperty::Bool(std::uint32_t i) const
{
    return m_kind == ParameterKind::Bool ? &m_block->Bool(m_index + i) : nullptr;
}
Matrix44* EffectProperty::Matrix(std::uint32_t i) const
{
    return m_kind == ParameterKind::Matrix ? &m_block->Matrix(m_index + i) : nullptr;
}
FloatArray2* EffectProperty::Vector2(std::uint32_t i) const
{
    return m_kind == ParameterKind::Float2 ? &m_block->Vector2(m_index + i) : nullptr;
}
FloatArray3* EffectProperty::Vector3(std::uint32_t i) const
{
    return m_kind == ParameterKind::Float3 ? &m_block->Vector3(m_index + i) : nullptr;
}
FloatArray4* EffectProperty::Vector4(std::uint32_t i) const
{
    return m_kind == ParameterKind::Float4 ? &m_block->Vector4(m_index + i) : nullptr;
}

TextureRef EffectProperty::GetTexture() const
{
    if (m_kind != ParameterKind::Texture2D)
        return TextureRef();
    return m_block->Texture(m_kind, m_index);
}

bool EffectProperty::SetTexture(const TextureRef& texture) const
{
    if (m_kind != ParameterKind::Texture2D)
        return false;
    m_block->Texture(m_kind, m_index) = texture;
    return true;
}

// Works in two passes: the first filters the descriptions and adds up the elements per kind, the
// second hands out the index ranges once the arrays exist. Pointers from an earlier FindProperty
// do not survive this call.
void EffectPropertyList::Create(const std::vector<PropertySpec>& descriptions, SmartPtr<SharedEffectProperties> parent)
{
    m_parent = std::move(parent);
    std::vector<const PropertySpec*> own;
    std::array<std::uint32_t, kParameterKindCount> counts{};
    for (const PropertySpec& description : descriptions) {
        // The kind is used as an index into counts and next, so a value outside the enum has to be
        // dropped here.
        if (!description.name || KindIndex(description.kind) >= kParameterKindCount)
            continue;
        // The parent searches its own parents as well, so a name defined anywhere above stays
        // shared and takes no storage here.
        if (m_parent && m_parent->FindProperty(description.name->GetText()) != nullptr)
            continue;
        own.push_back(&description);
        counts[KindIndex(description.kind)] += description.elementCount;
    }
    m_block.Allocate(counts);
    std::array<std::uint32_t, kParameterKindCount> next{};
    m_properties.clear();
    m_properties.reserve(own.size());
    for (const PropertySpec* description : own) {
        // Next free element of this kind. Float properties of 3, 1 and 2 elements start at 0, 3
        // and 4, and counts has reserved 6.
        std::uint32_t& index = next[KindIndex(description->kind)];
        m_properties.emplace_back(description->name, description->kind, description->elementCount, &m_block, index);
        index += description->elementCount;
    }
    // FindProperty needs this order for its binary search. Sorting does not disturb the values,
    // since each property carries its own index, and being stable it keeps the first of two equal
    // names in front, where the search finds it.
    std::stable_sort(m_properties.begin(), m_properties.end(), [](const EffectProperty& a, const EffectProperty& b) {
        return a.GetName()->GetText() < b.GetName()->GetText();
    });
}

EffectProperty* EffectPropertyList::FindProperty(std::string_view name) const
{
    // The nearest list wins. The returned pointer may belong to a parent, so writing through it
    // changes the value for everyone sharing that parent.
    for (const EffectPropertyList* list = this; list != nullptr; list = list->m_parent.Get()) {
        auto it = std::lower_bound(
            list->m_properties.begin(), list->m_properties.end(), name,
            [](const EffectProperty& p, std::string_view n) { return std::string_view(p.GetName()->GetText()) < n; });
        if (it != list->m_properties.end() && it->GetName()->GetText() == name)
            return const_cast<EffectProperty*>(&*it);
    }
    return nullptr;
}

TextureRef EffectPropertyList::GetTextureAt(std::uint32_t index)
{
    return m_block.Texture(ParameterKind::Texture2D, index);
}

bool EffectPropertyList::SetTexture(std::uint32_t index, const TextureRef& texture)
{
    m_block.Texture(ParameterKind::Texture2D, index) = texture;
    return true;
}

void EffectPropertyList::SetMatrix(EffectProperty* property, const Matrix44& matrix)
{
    if (property == nullptr)
        return;
    if (Matrix44* value = property->Matrix())
        *value = matrix;
}

PropertySpec MakePropertySpec(std::string_view name, ParameterKind kind, std::uint32_t elementCount)
{
    return PropertySpec{MakeImmutable(name), kind, elementCount};
}

}  // namespace Brimsel
