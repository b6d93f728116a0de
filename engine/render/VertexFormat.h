#pragma once

#include "engine/render/Immutable.h"

#include <cstdint>
#include <vector>

namespace Brimsel {

// How one element's components are stored: bits 0-11 the base type, bits
// 12-15 a sub-kind, bit 16 normalised.
namespace ComponentType {
constexpr std::uint32_t kUnsigned8 = 0;
constexpr std::uint32_t kSigned8 = 1;
constexpr std::uint32_t kUnsigned16 = 2;
constexpr std::uint32_t kSigned16 = 3;
constexpr std::uint32_t kFloat16 = 4;
constexpr std::uint32_t kFloat32 = 5;
constexpr std::uint32_t kPlain = 0x2000;
constexpr std::uint32_t kDeviceColour = 0x3000;
constexpr std::uint32_t kNormalised = 0x10000;
// Four normalised bytes R, G, B, A: the colour of model files.
constexpr std::uint32_t kByteColour = kNormalised | kPlain | kUnsigned8;
}  // namespace ComponentType

std::uint32_t ComponentSize(std::uint32_t componentType);

// Declaration types, numbered as the classic declaration types are.
enum class DeclType : std::uint32_t {
    Float1 = 0,
    Float2,
    Float3,
    Float4,
    Colour,
    UByte4,
    Short2,
    Short4,
    UByte4N,
    Short2N,
    Short4N,
    UShort2N,
    UShort4N,
    UDec3,
    Dec3N,
    Float16x2,
    Float16x4,
    Unused
};

class VertexElementBase {
public:
    ImmutableName name;
    std::uint32_t count = 0;
    std::uint32_t type = 0;
    std::int32_t offset = 0;
};

class VertexElement : public VertexElementBase {
public:
    VertexElement() = default;
    VertexElement(ImmutableName elementName, std::uint32_t elementCount, std::uint32_t elementType,
                  std::int32_t elementOffset)
    {
        name = std::move(elementName);
        count = elementCount;
        type = elementType;
        offset = elementOffset;
    }
    virtual ~VertexElement() = default;
    VertexElement(const VertexElement&) = default;
    VertexElement& operator=(const VertexElement&) = default;
};

struct DeclElement {
    ImmutableName name;
    std::uint32_t count = 0;
    DeclType declType = DeclType::Unused;
    std::uint16_t offset = 0;
};

bool operator==(const DeclElement& a, const DeclElement& b);

struct MappedComponentType {
    DeclType declType;
    std::uint32_t count;
};
MappedComponentType MapComponentType(std::uint32_t componentType, std::uint32_t count);

// The fields of a PackedVertexFormat word. Format values of the two-bit
// fields: 0 none, 1 8-bit, 2 16-bit, 3 32-bit float.
struct PackedVertexFormat {
    std::uint32_t texture = 0;
    std::uint32_t colour = 0;  // 0 none, 1 one byte, 2 two, 3 four, 4-6 16-bit colour, 7 32-bit colour
    std::uint32_t normal = 0;
    std::uint32_t position = 0;
    std::uint32_t weight = 0;
    std::uint32_t index = 0;
    std::uint32_t weightCount = 1;
    std::uint32_t unusedLow = 0;  // bits 16-18
    std::uint32_t unusedFlag = 0;  // bit 19
    std::uint32_t tangent = 0;
    std::uint32_t binormal = 0;
    std::uint32_t unusedHigh = 0;  // bits 24-31
};

PackedVertexFormat DecodeVertexFormat(std::uint32_t word);
std::uint32_t GetPackedVertexSize(std::uint32_t word);
std::vector<VertexElement> BuildVertexElements(std::uint32_t word);
// True when every field that takes room in a vertex also gets an element, so
// the element list describes the whole vertex.
bool IsSupportedVertexFormat(std::uint32_t word);

// Builders of format words, used by writers and tests.
namespace VertexFormatWord {
constexpr std::uint32_t kFloatTexture = 3u << 0;
constexpr std::uint32_t kColour32 = 7u << 2;
constexpr std::uint32_t kFloatNormal = 3u << 5;
constexpr std::uint32_t kFloatPosition = 3u << 7;
constexpr std::uint32_t kFloatTangent = 3u << 20;
constexpr std::uint32_t kFloatBinormal = 3u << 22;
}  // namespace VertexFormatWord

}  // namespace Brimsel
