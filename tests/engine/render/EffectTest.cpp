/*
 * Describes effects as plain structures, writes them to container bytes and reads them back, then
 * checks the parameters, pass inputs and render states that result. Most cases go through
 * EffectOf, so the writer and the reader are exercised together; the byte order case assembles its
 * container by hand instead. The default effect group is checked the same way and then drawn with
 * on a null device. Descriptor and input lists are compared as one joined string, so order, names
 * and numeric codes are pinned at once.
 */
#include "engine/render/Effect.h"
#include "engine/render/Geometry.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/engine/render/NullDeviceScope.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Brimsel;

namespace {

// The defaults describe a single scalar: one row, one column, and an element count of 0 for
// something that is not an array. A count of 0 still comes out as one element in the descriptor,
// as "plain:1x1" shows below.
EffectParameterInfo Param(const char* name, const char* semantic, ParameterClass c, ParameterType t,
                          std::uint32_t rows = 1, std::uint32_t columns = 1, std::uint32_t elements = 0)
{
    EffectParameterInfo p;
    p.name = name;
    p.semantic = semantic;
    p.parameterClass = c;
    p.type = t;
    p.rows = rows;
    p.columns = columns;
    p.elements = elements;
    return p;
}

// Round trips one block through the container writer and reader. A container that yields no
// effects gives a null pointer, so callers assert on the result before using it.
SmartPtr<Effect> EffectOf(const EffectBlockInfo& block, const char* name = "Synthetic")
{
    EffectContainerEntry entry;
    entry.name = name;
    entry.block = block;
    const auto effects = ReadEffectContainer(WriteEffectContainer({entry}));
    return effects.empty() ? SmartPtr<Effect>() : effects[0];
}

EffectTechniqueInfo OnePassTechnique()
{
    EffectTechniqueInfo t;
    t.name = "t";
    t.passes.resize(1);
    return t;
}

// Matches the descriptor's final name, which is the semantic where the parameter has one: "tex" is
// found as "DiffuseMap". Gives null when nothing matches.
const ParameterDescriptor* Find(const Effect& e, const char* name)
{
    for (const ParameterDescriptor& d : e.GetParameterDescriptors())
        if (d.name->GetText() == name)
            return &d;
    return nullptr;
}

// Shifts by 24, 16, 8 and then 0 bits, so 0x01020304 is appended as 01 02 03 04 whatever the byte
// order of the host.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

TEST(Effect, ParametersAreEnumeratedWithTheirKinds)
{
    using C = ParameterClass;
    using T = ParameterType;
    EffectBlockInfo block;
    block.techniques = {OnePassTechnique()};
    // Struct members are flattened into dotted names built from the semantic, or from the name
    // when the semantic is empty. Member "v" becomes "SceneCamera.View", and "x" inside Inner
    // becomes "SceneCamera.Inner.x"; the structs themselves get no descriptor.
    EffectParameterInfo camera = Param("Cam", "SceneCamera", C::Struct, T::Void);
    EffectParameterInfo inner = Param("Inner", "", C::Struct, T::Void);
    inner.members = {Param("x", "", C::Scalar, T::Float)};
    camera.members = {Param("v", "View", C::MatrixRows, T::Float, 4, 4), inner};
    EffectParameterInfo literal = Param("lit", "", C::Scalar, T::Float);
    literal.literal = true;
    // The sampler's name differs from the semantic "DiffuseMap" in case, so the match has to
    // ignore case. Its annotation names the texture by parameter name, "otherTex", not by the
    // semantic "Other".
    EffectParameterInfo settings = Param("diffusemap", "", C::Object, T::Sampler2D);
    settings.annotations = {EffectAnnotation{"SamplerSettings", true, "otherTex"}};
    block.parameters = {
        Param("plain", "", C::Scalar, T::Float),
        Param("uv", "", C::Vector, T::Float, 1, 2),
        Param("colour", "", C::Vector, T::Float, 1, 4),
        Param("m3", "", C::MatrixRows, T::Float, 3, 3),
        Param("ints", "", C::Scalar, T::Int, 1, 1, 4),
        Param("flag", "", C::Scalar, T::Bool),
        Param("skipMe", "TYPE::ignored", C::Scalar, T::Float),
        literal,
        camera,
        Param("tex", "DiffuseMap", C::Object, T::Texture2D),
        Param("otherTex", "Other", C::Object, T::Texture2D),
        Param("vol", "", C::Object, T::Texture3D),
        Param("cube", "", C::Object, T::TextureCube),
        Param("lonely", "", C::Object, T::Sampler2D),
        settings,
        Param("words", "", C::Object, T::String),
    };
    SmartPtr<Effect> effect = EffectOf(block);
    ASSERT_TRUE(effect);
    std::string listed;
    // Each entry reads name:kind x count. Parameters missing from the expected text are the ones
    // that get no descriptor: the 3 by 3 matrix, the literal, the string, the samplers and the one
    // whose semantic starts with "TYPE::".
    for (const ParameterDescriptor& d : effect->GetParameterDescriptors())
        listed += d.name->GetText() + ":" + std::to_string(static_cast<int>(d.kind)) + "x" +
            std::to_string(d.elementCount) + " ";
    EXPECT_EQ(listed,
              "plain:1x1 uv:4x1 colour:6x1 ints:0x4 flag:2x1 SceneCamera.View:3x1 SceneCamera.Inner.x:1x1 "
              "DiffuseMap:7x1 Other:7x1 vol:8x1 cube:9x1 ");
    // The sampler named like "DiffuseMap" hands it the texture it samples.
    EXPECT_EQ(Find(*effect, "DiffuseMap")->handle, Find(*effect, "Other")->handle);
    // Every descriptor has a value slot of its own otherwise.
    EXPECT_NE(Find(*effect, "plain")->handle, Find(*effect, "uv")->handle);
}

TEST(Effect, PassInputsTakePassNamesBeforeTechniqueNames)
{
    EffectBlockInfo block;
    EffectTechniqueInfo t = OnePassTechnique();
    // Annotations map a semantic to an element name. The technique's entries serve as a fallback,
    // so TEXCOORD1 gets its name here while COLOR0 is overridden by the pass. A key that is no
    // semantic does no harm to the others.
    t.annotations = {{"TEXCOORD1", true, "TechUV"}, {"COLOR0", true, "TechColour"}, {"NotASemantic", true, "x"}};
    // The false flag marks a value that is not a string, so NORMAL0 gives its input no name.
    t.passes[0].annotations = {{"COLOR0", true, "PassColour"}, {"NORMAL0", false, "Numbers"}};
    // Usage and usage index pairs, kept in this order in the result. The third is the normal,
    // whose annotation does not count, and the fourth has no annotation at all, so both end up
    // without a name.
    t.passes[0].inputs = {{5, 1}, {10, 0}, {3, 0}, {0, 0}};
    block.techniques = {t};
    SmartPtr<Effect> effect = EffectOf(block);
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->GetPassCount(), 1u);
    const auto& inputs = effect->GetPassInputs(0);
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(inputs[0].elementName->GetText(), "TechUV");
    EXPECT_EQ(inputs[0].usage, DeclUsage::TexCoord);
    EXPECT_EQ(inputs[0].usageIndex, 1u);
    EXPECT_EQ(inputs[1].elementName->GetText(), "PassColour");
    EXPECT_FALSE(inputs[2].elementName);
    EXPECT_FALSE(inputs[3].elementName);
}

TEST(Effect, SemanticNames)
{
    struct Row {
        const char* text;
        bool ok;
        DeclUsage usage;
        std::uint32_t index;
    };
    // A missing number means index 0, and the digits may run past one, as in TEXCOORD12. POSITIONT
    // has to be recognised as a usage of its own and not as POSITION with a stray letter. Lower
    // case, unknown words and bare digits are refused.
    const Row rows[] = {
        {"TEXCOORD12", true, DeclUsage::TexCoord, 12}, {"POSITION", true, DeclUsage::Position, 0},
        {"POSITIONT", true, DeclUsage::PositionT, 0},  {"COLOR1", true, DeclUsage::Color, 1},
        {"texcoord0", false, DeclUsage::Position, 0},  {"FOO1", false, DeclUsage::Position, 0},
        {"12", false, DeclUsage::Position, 0},
    };
    for (const Row& row : rows) {
        DeclUsage usage = DeclUsage::Position;
        std::uint32_t index = 0;
        EXPECT_EQ(ParseSemanticName(row.text, usage, index), row.ok) << row.text;
        // The outputs are compared on success alone; the usage and index in the refused rows are
        // fillers.
        if (row.ok) {
            EXPECT_EQ(usage, row.usage) << row.text;
            EXPECT_EQ(index, row.index) << row.text;
        }
    }
}

TEST(EffectContainer, OtherByteOrderSwapsCountsButNotCodes)
{
    EffectBlockInfo block;
    block.techniques = {OnePassTechnique()};
    block.parameters = {Param("w", "World", ParameterClass::MatrixRows, ParameterType::Float, 4, 4)};
    // The block's own bytes go in unchanged, so the container's counts and sizes are what differs
    // in byte order.
    const std::vector<std::uint8_t> blockBytes = WriteEffectBlock(block);
    std::vector<std::uint8_t> bytes = {'E', 'F', 'C', 'T', 4, 3, 2, 1};
    PutBigEndian(bytes, 1);
    PutBigEndian(bytes, 2);
    bytes.insert(bytes.end(), {'S', 'w'});
    PutBigEndian(bytes, 2);
    // A three-byte block under another code comes first. The reader has to take its size correctly
    // to land on the effect block behind it; with the size bytes read the wrong way round, 3 would
    // become 0x03000000.
    bytes.insert(bytes.end(), {'i', 'E', 'S', '1'});
    PutBigEndian(bytes, 3);
    bytes.insert(bytes.end(), {1, 2, 3});
    bytes.insert(bytes.end(), kEffectBlockCode, kEffectBlockCode + 4);
    PutBigEndian(bytes, static_cast<std::uint32_t>(blockBytes.size()));
    bytes.insert(bytes.end(), blockBytes.begin(), blockBytes.end());
    PutBigEndian(bytes, 0);

    const auto effects = ReadEffectContainer(bytes);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetName(), "Sw");
    ASSERT_NE(Find(*effects[0], "World"), nullptr);
}

TEST(EffectContainer, CutContainersReadNothing)
{
    const std::vector<std::uint8_t>& bytes = DefaultMeshEffect();
    // Shows that the whole container reads as one effect, so the empty results below come from the
    // cutting.
    ASSERT_EQ(ReadEffectContainer(bytes).size(), 1u);
    // Tries prefixes of 0, 7, 14 and so on bytes, always shorter than the full data. A partial
    // effect must not be returned for any of them.
    for (std::size_t n = 0; n < bytes.size(); n += 7)
        ASSERT_TRUE(ReadEffectContainer(
                        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)))
                        .empty())
            << n;
}

TEST(EffectGroup, DefaultGroupHoldsRigidBody)
{
    SmartPtr<EffectGroup> group = GetDefaultEffectGroup();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetEffects().size(), 1u);
    const Effect& effect = *group->GetEffects()[0];
    EXPECT_EQ(effect.GetName(), "RigidBody");
    ASSERT_EQ(effect.GetPassCount(), 1u);
    std::string inputs;
    for (const PassInput& in : effect.GetPassInputs(0))
        inputs += std::to_string(static_cast<int>(in.usage)) + std::to_string(in.usageIndex) + "=" +
            in.elementName->GetText() + " ";
    // Usage and index are joined without a separator: "100=Diffuse" is usage 10 with index 0, and
    // "50=TexCoord0" is usage 5 with index 0.
    EXPECT_EQ(inputs, "00=Position 50=TexCoord0 100=Diffuse ");
    std::string descriptors;
    for (const ParameterDescriptor& d : effect.GetParameterDescriptors())
        descriptors += d.name->GetText() + ":" + std::to_string(static_cast<int>(d.kind)) + " ";
    EXPECT_EQ(descriptors, "UVWOffset:5 DiffuseMap:7 SceneCamera.View:3 SceneCamera.Projection:3 World:3 ");
    ASSERT_EQ(effect.GetTechnique()->passes.size(), 1u);
    EXPECT_NE(effect.GetTechnique()->passes[0].vertexSource.find("#version 330"), std::string::npos);
}

TEST(EffectGroup, PassStatesStaySetAfterTheDraw)
{
    // Installed before the geometry is built and kept until the end, since the draw and the state
    // checks both need the device.
    NullDeviceScope scope;
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    auto bytes = std::make_unique<std::uint8_t[]>(sizeof positions);
    std::memcpy(bytes.get(), positions, sizeof positions);
    SmartPtr<VertexStreamBasic> vertices(new VertexStreamBasic());
    vertices->SetSource(
        SmartPtr<IVertexSource>(new PSPVertexDataSource(VertexFormatWord::kFloatPosition, 3, std::move(bytes))));
    SmartPtr<GeometryBinding> binding(new GeometryBinding());
    binding->AddVertexStream(vertices);
    // The stream holds no indices, just the primitive type, so the three vertices are drawn in
    // order as one triangle.
    binding->SetIndexStream(SmartPtr<IIndexStream>(new IndexStreamEmpty(PrimitiveType::TriangleList)), "");
    binding->SetEffectGroup(GetDefaultEffectGroup());
    SmartPtr<Geometry> geometry(new Geometry(binding, nullptr));
    // A geometry starts without a current effect and would draw nothing until one is chosen.
    geometry->SetCurrentEffect(0);
    geometry->Draw();
    // Confirms that a draw took place, so the states read next are what its pass left on the
    // device.
    ASSERT_EQ(scope.device.GetDraws().size(), 1u);
    using RS = Platform::RenderState;
    EXPECT_EQ(scope.device.GetRenderState(RS::AlphaTestEnable), 1u);
    EXPECT_EQ(scope.device.GetRenderState(RS::AlphaFunc), static_cast<std::uint32_t>(Platform::CompareFunc::Greater));
    EXPECT_EQ(scope.device.GetRenderState(RS::AlphaRef), 1u);
    EXPECT_EQ(scope.device.GetRenderState(RS::CullMode), static_cast<std::uint32_t>(Platform::CullMode::Clockwise));
    // With no material above it, the geometry holds every parameter itself.
    EXPECT_NE(geometry->GetProperties().FindProperty("DiffuseMap"), nullptr);
    EXPECT_NE(geometry->GetProperties().FindProperty("SceneCamera.View"), nullptr);
}
