/*
 * Checks how a packed 32-bit format word is decoded into fields, a vertex size and a list of
 * elements, and how component types map to declaration types. The size and the element list are
 * tested separately because some fields take up room without producing an element. The last test
 * covers the comparison of the immutable names that elements carry.
 */
#include "engine/render/VertexFormat.h"

#include <gtest/gtest.h>

#include <string>

using namespace Brimsel;
namespace W = Brimsel::VertexFormatWord;

namespace {

// Writes the elements in order as name@offset, with a space after each one, so a whole layout can
// be compared as one string. A word without elements gives an empty string.
std::string Layout(std::uint32_t word)
{
    std::string text;
    for (const VertexElement& e : BuildVertexElements(word))
        text += e.name->GetText() + "@" + std::to_string(e.offset) + " ";
    return text;
}

}  // namespace

TEST(PackedVertexFormat, SizesAndElementsOfFormatWords)
{
    struct Row {
        std::uint32_t word;
        std::uint32_t size;
        const char* layout;
    };
    // The sizes add up field by field: 8 + 4 + 12 + 12 = 36 for the full float layout, and 12 + 2
    // * 4 = 20 for a position with two weights.
    const Row rows[] = {
        {0, 0, ""},
        {W::kFloatTexture | W::kColour32 | W::kFloatNormal | W::kFloatPosition, 36,
         "TexCoord0@0 Diffuse@8 Normal@12 Position@24 "},
        // 16-bit normals take room but make no element, so Position moves up.
        {W::kFloatTexture | (2u << 5) | W::kFloatPosition, 26, "TexCoord0@0 Position@8 "},
        // Weights: two of 32 bits each, no element.
        {W::kFloatPosition | (3u << 9) | (1u << 13), 20, "Position@0 "},
        // Colour value 3 is four bytes but no element.
        {(3u << 2) | W::kFloatPosition, 16, "Position@0 "},
        {(5u << 2) | W::kFloatPosition, 14, "Position@0 "},
        {W::kFloatBinormal | W::kFloatTangent | W::kFloatNormal | W::kFloatPosition, 48,
         "Binormal@0 Tangent@12 Normal@24 Position@36 "},
        {(1u << 0) | (1u << 2) | (1u << 7), 2 + 1 + 3, ""},
        // Unused bits change nothing.
        {W::kFloatPosition | 0xFF000000u | (1u << 19) | (7u << 16), 12, "Position@0 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(GetPackedVertexSize(row.word), row.size);
        EXPECT_EQ(Layout(row.word), row.layout);
    }
}

TEST(PackedVertexFormat, DecodesEveryField)
{
    // Neighbouring fields mostly hold different values, so a wrong shift or mask shows up as a
    // wrong number.
    const PackedVertexFormat f =
        DecodeVertexFormat(0xAB000000u | (2u << 22) | (1u << 20) | (1u << 19) | (5u << 16) | (4u << 13) | (2u << 11) |
                           (1u << 9) | (3u << 7) | (2u << 5) | (6u << 2) | 1u);
    EXPECT_EQ(f.texture, 1u);
    EXPECT_EQ(f.colour, 6u);
    EXPECT_EQ(f.normal, 2u);
    EXPECT_EQ(f.position, 3u);
    EXPECT_EQ(f.weight, 1u);
    EXPECT_EQ(f.index, 2u);
    // The word stores the weight count less one: the 4 placed at bit 13 decodes to 5.
    EXPECT_EQ(f.weightCount, 5u);
    EXPECT_EQ(f.unusedLow, 5u);
    EXPECT_EQ(f.unusedFlag, 1u);
    EXPECT_EQ(f.tangent, 1u);
    EXPECT_EQ(f.binormal, 2u);
    EXPECT_EQ(f.unusedHigh, 0xABu);
}

TEST(PackedVertexFormat, OnlyFullyDescribedLayoutsAreSupported)
{
    EXPECT_TRUE(IsSupportedVertexFormat(W::kFloatTexture | W::kColour32 | W::kFloatNormal | W::kFloatPosition));
    // A 16-bit normal, colour value 3 and weights add to the size but make no element, so the
    // element list would not describe the whole vertex.
    EXPECT_FALSE(IsSupportedVertexFormat(W::kFloatPosition | (2u << 5)));
    EXPECT_FALSE(IsSupportedVertexFormat(W::kFloatPosition | (3u << 2)));
    EXPECT_FALSE(IsSupportedVertexFormat(W::kFloatPosition | (3u << 9)));
}

TEST(MapComponentType, DeclarationTypesAndCounts)
{
    using namespace ComponentType;
    struct Row {
        std::uint32_t type, count;
        DeclType declType;
        std::uint32_t mappedCount;
    };
    // Counts are rounded to what a declaration type can hold: five floats are cut to four, one
    // 16-bit component becomes two, and three become four. The device colour flag selects Colour
    // where plain normalised bytes give UByte4N. An unknown type maps to Unused and keeps its
    // count.
    const Row rows[] = {
        {kFloat32, 3, DeclType::Float3, 3},
        {kFloat32, 1, DeclType::Float1, 1},
        {kFloat32, 5, DeclType::Float4, 4},
        {kSigned16 | kNormalised, 3, DeclType::Short4N, 4},
        {kSigned16 | kNormalised, 2, DeclType::Short2N, 2},
        {kSigned16, 1, DeclType::Short2, 2},
        {kUnsigned16 | kNormalised, 3, DeclType::UShort4N, 4},
        {kFloat16, 2, DeclType::Float16x2, 2},
        {kFloat16, 3, DeclType::Float16x4, 4},
        {kUnsigned8, 4, DeclType::UByte4, 4},
        {kByteColour, 4, DeclType::UByte4N, 4},
        {kUnsigned8 | kNormalised | kDeviceColour, 4, DeclType::Colour, 4},
        {6, 2, DeclType::Unused, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const MappedComponentType mapped = MapComponentType(row.type, row.count);
        EXPECT_EQ(mapped.declType, row.declType);
        EXPECT_EQ(mapped.count, row.mappedCount);
    }
}

TEST(Immutable, NamesMatchByNodeOrBytes)
{
    const ImmutableName a = MakeImmutable("Position");
    EXPECT_TRUE(NamesMatch(a, a));
    // A name made separately from the same text must match, whether or not both share a node. The
    // comparison is case-sensitive, and a default-constructed name does not match a real one.
    EXPECT_TRUE(NamesMatch(a, MakeImmutable("Position")));
    EXPECT_FALSE(NamesMatch(a, MakeImmutable("position")));
    EXPECT_FALSE(NamesMatch(a, ImmutableName()));
}
