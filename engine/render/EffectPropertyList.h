#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/Immutable.h"
#include "engine/render/ModelTexture.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Brimsel {

enum class ParameterKind : std::uint32_t {
    Integer = 0,
    Float,
    Bool,
    Matrix,
    Float2,
    Float3,
    Float4,
    Texture2D,
    VolumeTexture,
    CubeTexture
};
constexpr std::uint32_t kParameterKindCount = 10;

using FloatArray2 = std::array<float, 2>;
using FloatArray3 = std::array<float, 3>;
using FloatArray4 = std::array<float, 4>;

struct PropertySpec {
    ImmutableName name;
    ParameterKind kind = ParameterKind::Float;
    std::uint32_t elementCount = 1;
};

// The values of one property list: one zeroed array per kind. An index
// beyond its array reaches one shared scratch value of that kind.
class EffectValueBlock {
public:
    std::int32_t& Integer(std::uint32_t index);
    float& Float(std::uint32_t index);
    std::uint8_t& Bool(std::uint32_t index);
    Matrix44& Matrix(std::uint32_t index);
    FloatArray2& Vector2(std::uint32_t index);
    FloatArray3& Vector3(std::uint32_t index);
    FloatArray4& Vector4(std::uint32_t index);
    // Textures of kinds 7, 8 and 9.
    TextureRef& Texture(ParameterKind kind, std::uint32_t index);

    void Allocate(const std::array<std::uint32_t, kParameterKindCount>& counts);
    std::uint32_t Count(ParameterKind kind) const { return m_counts[static_cast<std::uint32_t>(kind)]; }

private:
    std::array<std::uint32_t, kParameterKindCount> m_counts{};
    std::vector<std::int32_t> m_integers;
    std::vector<float> m_floats;
    std::vector<std::uint8_t> m_bools;
    std::vector<Matrix44> m_matrices;
    std::vector<FloatArray2> m_float2s;
    std::vector<FloatArray3> m_float3s;
    std::vector<FloatArray4> m_float4s;
    std::array<std::vector<TextureRef>, 3> m_textures;
};

class EffectProperty {
public:
    EffectProperty(ImmutableName name, ParameterKind kind, std::uint32_t elementCount, EffectValueBlock* block,
                   std::uint32_t index)
        : m_name(std::move(name)), m_kind(kind), m_elementCount(elementCount), m_block(block), m_index(index)
    {}

    const ImmutableName& GetName() const { return m_name; }
    ParameterKind GetKind() const { return m_kind; }
    std::uint32_t GetElementCount() const { return m_elementCount; }
    std::uint32_t GetIndex() const { return m_index; }
    EffectValueBlock* GetValueBlock() const { return m_block; }

    // Value i of the property, or null when the property is of another kind.
    std::int32_t* Integer(std::uint32_t i = 0) const;
    float* Float(std::uint32_t i = 0) const;
    std::uint8_t* Bool(std::uint32_t i = 0) const;
    Matrix44* Matrix(std::uint32_t i = 0) const;
    FloatArray2* Vector2(std::uint32_t i = 0) const;
    FloatArray3* Vector3(std::uint32_t i = 0) const;
    FloatArray4* Vector4(std::uint32_t i = 0) const;

    // The texture of a kind-7 property; null for any other kind.
    TextureRef GetTexture() const;
    // False, changing nothing, unless the property is of kind 7.
    bool SetTexture(const TextureRef& texture) const;

private:
    ImmutableName m_name;
    ParameterKind m_kind;
    std::uint32_t m_elementCount;
    EffectValueBlock* m_block;
    std::uint32_t m_index;
};

class SharedEffectProperties;

// Named, typed values for effect parameters. A lookup that misses here goes
// on to the parent list, so general owners' values show through.
class EffectPropertyList {
public:
    EffectPropertyList() = default;
    virtual ~EffectPropertyList() = default;
    EffectPropertyList(const EffectPropertyList&) = delete;
    EffectPropertyList& operator=(const EffectPropertyList&) = delete;

    // Fills an empty list: one property for each description the parent chain does
    // not already define.
    void Create(const std::vector<PropertySpec>& descriptions, SmartPtr<SharedEffectProperties> parent);

    // Case-sensitive; null when no list of the chain holds the name.
    EffectProperty* FindProperty(std::string_view name) const;

    const std::vector<EffectProperty>& GetProperties() const { return m_properties; }
    const SmartPtr<SharedEffectProperties>& GetParent() const { return m_parent; }
    const EffectValueBlock& GetValueBlock() const { return m_block; }

    // The 2-D texture at an index of this list's block.
    TextureRef GetTextureAt(std::uint32_t index);
    bool SetTexture(std::uint32_t index, const TextureRef& texture);
    // Leaves a property of another kind alone.
    static void SetMatrix(EffectProperty* property, const Matrix44& matrix);

private:
    SmartPtr<SharedEffectProperties> m_parent;
    EffectValueBlock m_block;
    std::vector<EffectProperty> m_properties;
};

class SharedEffectProperties final : public ReferenceCounter, public EffectPropertyList {
public:
    SharedEffectProperties() = default;
};

PropertySpec MakePropertySpec(std::string_view name, ParameterKind kind, std::uint32_t elementCount = 1);

}  // namespace Brimsel
