/*
 * Unpacks a 32-bit vertex format word into fields, and from those derives the byte size of a
 * vertex and the list of elements in it. The size counts every storage width, while the element
 * list holds only 32-bit float fields and the 32-bit colour, so callers need
 * IsSupportedVertexFormat to know that the two agree. A separate mapping turns an element's
 * component type and count into a declaration type for the device.
 */
#include "engine/render/VertexFormat.h"

namespace Brimsel {
namespace {

// Bytes per component for a two-bit field, so value 3, a float, gives 4.
std::uint32_t FieldSize(std::uint32_t value)
{
    static constexpr std::uint32_t kSizes[4] = {0, 1, 2, 4};
    return kSizes[value & 3u];
}

// Bytes for the whole colour, not per channel: the 16-bit values 4 to 6 take 2 bytes and value 7
// takes 4.
std::uint32_t ColourFieldSize(std::uint32_t value)
{
    static constexpr std::uint32_t kSizes[8] = {0, 1, 2, 4, 2, 2, 2, 4};
    return kSizes[value & 7u];
}

// The component type a field value makes an element of, or 0 for none: a
// two-bit field only as 32-bit floats, the colour only as a 32-bit colour.
std::uint32_t FloatFieldType(std::uint32_t value) { return value == 3 ? ComponentType::kFloat32 : 0; }

std::uint32_t ColourFieldType(std::uint32_t value) { return value == 7 ? ComponentType::kByteColour : 0; }

}  // namespace

std::uint32_t ComponentSize(std::uint32_t componentType)
{
    // The mask drops the sub-kind and normalised bits, which do not change the size; the byte
    // colour type 0x12000 becomes 0 and gives 1.
    const std::uint32_t base = componentType & 0xFFFu;
    if (base <= 1)
        return 1;
    if (base <= 4)
        return 2;
    return 4;
}

// Vertex streams compare their old and new element lists with this to decide whether a layout
// change needs a new upload.
bool operator==(const DeclElement& a, const DeclElement& b)
{
    return a.count == b.count && a.offset == b.offset && a.declType == b.declType && NamesMatch(a.name, b.name);
}

// The returned count is that of the declaration type, which can be larger than the one asked for:
// three signed shorts become Short4 with a count of 4.
MappedComponentType MapComponentType(std::uint32_t componentType, std::uint32_t count)
{
    const std::uint32_t base = componentType & 0xFFFu;
    const bool normalised = (componentType & ComponentType::kNormalised) != 0;
    const bool pair = count <= 2;
    switch (base) {
    case ComponentType::kUnsigned8:
        if (!normalised)
            return {DeclType::UByte4, 4};
        // Only the device colour sub-kind becomes Colour. The byte colour of model files has
        // sub-kind 0x2000 and so becomes UByte4N.
        if ((componentType & 0xF000u) == ComponentType::kDeviceColour)
            return {DeclType::Colour, 4};
        return {DeclType::UByte4N, 4};
    case ComponentType::kSigned16:
        if (normalised)
            return pair ? MappedComponentType{DeclType::Short2N, 2} : MappedComponentType{DeclType::Short4N, 4};
        return pair ? MappedComponentType{DeclType::Short2, 2} : MappedComponentType{DeclType::Short4, 4};
    case ComponentType::kUnsigned16:
        // Plain unsigned shorts have no declaration type of their own.
        if (normalised)
            return pair ? MappedComponentType{DeclType::UShort2N, 2} : MappedComponentType{DeclType::UShort4N, 4};
        return {DeclType::Unused, count};
    case ComponentType::kFloat16:
        return pair ? MappedComponentType{DeclType::Float16x2, 2} : MappedComponentType{DeclType::Float16x4, 4};
    case ComponentType::kFloat32:
        // Float1 to Float4 are numbered 0 to 3, so a count of 3 gives value 2, Float3. Counts
        // outside 1 to 4 fall back to Float4.
        if (count >= 1 && count <= 4)
            return {static_cast<DeclType>(count - 1), count};
        return {DeclType::Float4, 4};
    default:
        // Signed bytes and unknown types.
        return {DeclType::Unused, count};
    }
}

PackedVertexFormat DecodeVertexFormat(std::uint32_t word)
{
    PackedVertexFormat f;
    f.texture = word & 3u;
    f.colour = (word >> 2) & 7u;
    f.normal = (word >> 5) & 3u;
    f.position = (word >> 7) & 3u;
    f.weight = (word >> 9) & 3u;
    f.index = (word >> 11) & 3u;
    // The word stores the weight count less one, so stored bits of 0 mean one weight and 7 means
    // eight.
    f.weightCount = ((word >> 13) & 7u) + 1;
    f.unusedLow = (word >> 16) & 7u;
    f.unusedFlag = (word >> 19) & 1u;
    f.tangent = (word >> 20) & 3u;
    f.binormal = (word >> 22) & 3u;
    f.unusedHigh = word >> 24;
    return f;
}

// For the word 0x183, float texture coordinates and float position, this is 2 * 4 + 3 * 4 = 20
// bytes. A weight format of 0 cancels the weight count, which is at least 1.
std::uint32_t GetPackedVertexSize(std::uint32_t word)
{
    const PackedVertexFormat f = DecodeVertexFormat(word);
    return 2 * FieldSize(f.texture) + ColourFieldSize(f.colour) +
        3 * (FieldSize(f.normal) + FieldSize(f.position) + FieldSize(f.tangent) + FieldSize(f.binormal)) +
        f.weightCount * FieldSize(f.weight);
}

std::vector<VertexElement> BuildVertexElements(std::uint32_t word)
{
    const PackedVertexFormat f = DecodeVertexFormat(word);
    const ElementNames& names = GetElementNames();
    struct Candidate {
        const ImmutableName* name;
        std::uint32_t count;
        std::uint32_t type;
    };
    // The order here is the order of the elements in memory, since offsets are handed out while
    // walking it. For 0x183 the texture coordinates get offset 0 and the position offset 8.
    const Candidate candidates[] = {
        {&names.texCoord0, 2, FloatFieldType(f.texture)}, {&names.diffuse, 4, ColourFieldType(f.colour)},
        {&names.binormal, 3, FloatFieldType(f.binormal)}, {&names.tangent, 3, FloatFieldType(f.tangent)},
        {&names.normal, 3, FloatFieldType(f.normal)},     {&names.position, 3, FloatFieldType(f.position)},
    };
    std::vector<VertexElement> elements;
    std::int32_t offset = 0;
    for (const Candidate& c : candidates) {
        if (c.type == 0)
            continue;
        elements.emplace_back(*c.name, c.count, c.type, offset);
        offset += static_cast<std::int32_t>(c.count * ComponentSize(c.type));
    }
    return elements;
}

bool IsSupportedVertexFormat(std::uint32_t word)
{
    const PackedVertexFormat f = DecodeVertexFormat(word);
    auto fieldOk = [](std::uint32_t v) { return v == 0 || v == 3; };
    return fieldOk(f.texture) && (f.colour == 0 || f.colour == 7) && fieldOk(f.normal) && fieldOk(f.position) &&
        fieldOk(f.tangent) && fieldOk(f.binormal) && f.weight == 0;
}

}  // namespace Brimsel
