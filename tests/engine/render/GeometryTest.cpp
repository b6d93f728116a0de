/*
 * Builds small geometries from zeroed vertex streams, indices and hand-made effects, and checks
 * how they are bound and drawn. A binding matches a pass's named inputs against its streams to
 * produce the vertex elements and declaration; a Geometry combines that binding with material
 * properties, sends the values whose kinds agree and issues the draw. Drawing needs an effect
 * group, a chosen current effect and a device. The device scope therefore has to be in place
 * before whatever depends on it, and some cases leave it out on purpose.
 */
#include "engine/render/Geometry.h"
#include "engine/models/Mesh.h"
#include "tests/engine/render/FakeTexture.h"
#include "tests/engine/render/NullDeviceScope.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Brimsel;
namespace W = Brimsel::VertexFormatWord;

namespace {

// The vertices are all zero because the tests look at layout and counts, not positions. The size
// is the packed vertex size times the count, so three float positions take 12 * 3 = 36 bytes.
SmartPtr<IVertexStream> StreamOf(std::uint32_t word, std::uint32_t vertexCount)
{
    const std::uint32_t size = GetPackedVertexSize(word) * vertexCount;
    auto bytes = std::make_unique<std::uint8_t[]>(size);
    std::memset(bytes.get(), 0, size);
    SmartPtr<VertexStreamBasic> stream(new VertexStreamBasic());
    stream->SetSource(SmartPtr<IVertexSource>(new PSPVertexDataSource(word, vertexCount, std::move(bytes))));
    return stream;
}

// Copies the indices into a buffer that the source takes over. The literal 2 is the byte size of
// one index and has to agree with the 16-bit element type used for the copy.
SmartPtr<IIndexStream> IndicesOf(std::vector<std::uint16_t> indices)
{
    auto bytes = std::make_unique<std::uint8_t[]>(indices.size() * 2);
    std::memcpy(bytes.get(), indices.data(), indices.size() * 2);
    SmartPtr<IndexStreamBasic> stream(new IndexStreamBasic());
    stream->SetSource(SmartPtr<IIndexSource>(new IndexSourcePSP(
        std::move(bytes), static_cast<std::uint32_t>(indices.size()), 2, PrimitiveType::TriangleList)));
    return stream;
}

// A null name gives an input without an element name, which the binding cannot match to a stream.
PassInput Input(const char* name, DeclUsage usage)
{
    return PassInput{name != nullptr ? MakeImmutable(name) : ImmutableName(), 0, usage, 0};
}

// Makes a group of one effect with one pass, without going through container bytes. The parameters
// are added in a fixed order that the tests rely on when they index the descriptors: World is 0,
// Ambience 1 and DiffuseMap 2.
SmartPtr<EffectGroup> GroupOf(std::vector<PassInput> inputs, bool withParameters = false)
{
    SmartPtr<Effect> effect(new Effect("Test"));
    effect->AddPass(std::move(inputs));
    if (withParameters) {
        effect->AddParameter("World", ParameterKind::Matrix);
        effect->AddParameter("Ambience", ParameterKind::Float);  // the property is a float3
        effect->AddParameter("DiffuseMap", ParameterKind::Texture2D);
    }
    effect->SetValid(true);
    return SmartPtr<EffectGroup>(new EffectGroup({effect}));
}

// The order of the streams matters, because an input is taken from the earliest one that can
// supply it. A null group is allowed and leaves the binding without effect records.
SmartPtr<GeometryBinding> BindingOf(std::vector<SmartPtr<IVertexStream>> streams, SmartPtr<IIndexStream> indices,
                                    SmartPtr<EffectGroup> group)
{
    SmartPtr<GeometryBinding> binding(new GeometryBinding());
    for (const auto& s : streams)
        binding->AddVertexStream(s);
    binding->SetIndexStream(indices, "");
    binding->SetEffectGroup(group);
    return binding;
}

}  // namespace

TEST(GeometryBinding, DeclarationFollowsThePassInputs)
{
    // The declaration object is created on the device, so without this scope it would be null even
    // though the elements are worked out.
    NullDeviceScope scope;
    auto binding = BindingOf({StreamOf(W::kFloatTexture | W::kColour32 | W::kFloatNormal | W::kFloatPosition, 3)},
                             IndicesOf({0, 1, 2}),
                             GroupOf({Input("Position", DeclUsage::Position), Input("Normal", DeclUsage::Normal),
                                      Input("TexCoord0", DeclUsage::TexCoord), Input("Diffuse", DeclUsage::Color)}));
    const auto& records = binding->GetEffectRecords();
    ASSERT_EQ(records.size(), 1u);
    const PassRecord& pass = records[0].passes.at(0);
    using PE = Platform::VertexElement;
    // Elements come in pass input order, while the offsets follow the packed vertex: texture
    // coordinates at 0 (8 bytes), colour at 8 (4), normal at 12 (12) and position at 24.
    const std::vector<PE> expected = {
        PE{0, 24, Platform::DeclType::Float3, Platform::DeclUsage::Position, 0},
        PE{0, 12, Platform::DeclType::Float3, Platform::DeclUsage::Normal, 0},
        PE{0, 0, Platform::DeclType::Float2, Platform::DeclUsage::TexCoord, 0},
        PE{0, 8, Platform::DeclType::UByte4N, Platform::DeclUsage::Colour, 0},
    };
    EXPECT_EQ(pass.elements, expected);
    ASSERT_NE(pass.declaration, nullptr);
    EXPECT_EQ(pass.declaration->GetElements(), expected);
    EXPECT_EQ(pass.streams.size(), 1u);
}

TEST(GeometryBinding, EachInputComesFromTheFirstStreamThatHasIt)
{
    auto positions = StreamOf(W::kFloatPosition, 3);
    auto both = StreamOf(W::kFloatNormal | W::kFloatPosition, 3);
    auto unused = StreamOf(W::kFloatTexture, 3);
    // Position is in both of the first two streams and comes from the first. The unnamed input and
    // the one called "Missing" match nothing and are left out, without stopping the rest from
    // binding.
    auto binding = BindingOf({positions, both, unused}, IndicesOf({0, 1, 2}),
                             GroupOf({Input("Position", DeclUsage::Position), Input("Normal", DeclUsage::Normal),
                                      Input(nullptr, DeclUsage::Color), Input("Missing", DeclUsage::TexCoord)}));
    const PassRecord& pass = binding->GetEffectRecords().at(0).passes.at(0);
    ASSERT_EQ(pass.elements.size(), 2u);
    EXPECT_EQ(pass.elements[0].stream, 0u);
    EXPECT_EQ(pass.elements[0].usage, Platform::DeclUsage::Position);
    EXPECT_EQ(pass.elements[1].stream, 1u);
    // The normal precedes the position in the packed vertex, so it sits at 0 in the second stream.
    EXPECT_EQ(pass.elements[1].offset, 0u);
    // The third stream supplies nothing to this pass and is not listed.
    ASSERT_EQ(pass.streams.size(), 2u);
    EXPECT_EQ(pass.streams[0], positions);
    EXPECT_EQ(pass.streams[1], both);
    EXPECT_EQ(pass.declaration, nullptr);  // no device
}

TEST(GeometryBinding, ChangesDropTheRecords)
{
    auto binding = BindingOf({StreamOf(W::kFloatPosition, 3)}, IndicesOf({0, 1, 2}),
                             GroupOf({Input("Normal", DeclUsage::Normal)}));
    // The stream has positions and the pass wants a normal, so the record exists but uses no
    // stream.
    EXPECT_TRUE(binding->GetEffectRecords().at(0).passes.at(0).streams.empty());
    binding->AddVertexStream(StreamOf(W::kFloatNormal, 3));
    // The records are fetched again after the change; a reference kept from before it would belong
    // to the dropped ones.
    EXPECT_EQ(binding->GetEffectRecords().at(0).passes.at(0).streams.size(), 1u);
    binding->SetEffectGroup(nullptr);
    EXPECT_TRUE(binding->GetEffectRecords().empty());
}

TEST(Geometry, DrawsIndexedAndNonIndexedPasses)
{
    NullDeviceScope scope;
    auto group = GroupOf({Input("Position", DeclUsage::Position)});
    SmartPtr<Geometry> indexed(
        new Geometry(BindingOf({StreamOf(W::kFloatPosition, 4)}, IndicesOf({0, 1, 2, 2, 1, 3}), group), nullptr));
    SmartPtr<Geometry> listed(
        new Geometry(BindingOf({StreamOf(W::kFloatPosition, 36)},
                               SmartPtr<IIndexStream>(new IndexStreamEmpty(PrimitiveType::TriangleList)), group),
                     nullptr));
    indexed->Draw();  // no current effect yet
    EXPECT_TRUE(scope.device.GetDraws().empty());

    indexed->SetCurrentEffect(0);
    listed->SetCurrentEffect(0);
    indexed->Draw();
    listed->Draw();
    const auto& draws = scope.device.GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    // Six indices make two triangles here, and 36 vertices without indices make 12 in the other
    // draw.
    EXPECT_TRUE(draws[0].indexed);
    EXPECT_EQ(draws[0].primitiveCount, 2u);
    EXPECT_EQ(draws[0].type, Platform::PrimitiveType::TriangleList);
    EXPECT_FALSE(draws[1].indexed);
    EXPECT_EQ(draws[1].primitiveCount, 12u);
}

TEST(Geometry, NothingDrawsWithoutGroupOrDevice)
{
    SmartPtr<Geometry> noGroup(
        new Geometry(BindingOf({StreamOf(W::kFloatPosition, 3)}, IndicesOf({0, 1, 2}), nullptr), nullptr));
    // -1 is the value for no current effect.
    EXPECT_EQ(noGroup->GetCurrentEffect(), -1);
    EXPECT_TRUE(noGroup->GetParameterBindings().empty());

    SmartPtr<Geometry> noDevice(new Geometry(BindingOf({StreamOf(W::kFloatPosition, 3)}, IndicesOf({0, 1, 2}),
                                                       GroupOf({Input("Position", DeclUsage::Position)})),
                                             nullptr));
    noDevice->SetCurrentEffect(0);
    // No device is installed yet, so this has to return without touching one. The scope follows on
    // the next line so that the other geometry is refused for its missing group alone.
    noDevice->Draw();
    NullDeviceScope scope;
    noGroup->Draw();
    EXPECT_TRUE(scope.device.GetDraws().empty());
}

TEST(Geometry, ParametersAreSentOnlyForMatchingKinds)
{
    NullDeviceScope scope;
    SmartPtr<SharedEffectProperties> material(new SharedEffectProperties());
    material->Create({MakePropertySpec("World", ParameterKind::Matrix),
                      MakePropertySpec("Ambience", ParameterKind::Float3),
                      MakePropertySpec("DiffuseMap", ParameterKind::Texture2D)},
                     nullptr);
    Matrix44 world = Matrix44::Identity();
    // Row 3, column 1 lands at 3 * 4 + 1 = 13 in the flat array, which is where the sent value is
    // looked up. A transposed matrix would put it at 7.
    world.m[3][1] = 7.0f;
    EffectPropertyList::SetMatrix(material->FindProperty("World"), world);

    auto group = GroupOf({Input("Position", DeclUsage::Position)}, true);
    SmartPtr<Geometry> geometry(
        new Geometry(BindingOf({StreamOf(W::kFloatPosition, 3)}, IndicesOf({0, 1, 2}), group), material));
    // The geometry shares the material's properties instead of making its own, which is why a
    // texture set on the material later is seen by the next draw.
    EXPECT_TRUE(geometry->GetProperties().GetProperties().empty());  // the material defines all three
    geometry->SetCurrentEffect(0);
    geometry->Draw();

    const Effect& effect = *group->GetEffects()[0];
    const auto& descriptors = effect.GetParameterDescriptors();
    ASSERT_EQ(effect.GetValue(descriptors[0].handle).size(), 64u);
    float sent[16];
    std::memcpy(sent, effect.GetValue(descriptors[0].handle).data(), 64);
    EXPECT_EQ(sent[13], 7.0f);
    // The effect wants a single float and the property is a float3, so no value is sent; the
    // mismatch does not keep the other parameters from being sent.
    EXPECT_TRUE(effect.GetValue(descriptors[1].handle).empty());
    EXPECT_EQ(effect.GetTextureValue(descriptors[2].handle).Get(), nullptr);  // samples white

    SmartPtr<FakeTexture> texture(new FakeTexture());
    material->FindProperty("DiffuseMap")->SetTexture(texture);
    // Values are sent again with each draw, so the new texture arrives without rebuilding the
    // geometry or its binding.
    geometry->Draw();
    EXPECT_EQ(effect.GetTextureValue(descriptors[2].handle).Get(), texture.Get());
}

TEST(EffectGroup, MergesParametersAndRefusesConflicts)
{
    // Every effect made here has a parameter "Shared" of the given kind and a float named after
    // itself, so a conflict can be caused through the first while the second shows whose
    // parameters were merged.
    auto make = [](const char* name, ParameterKind kind) {
        SmartPtr<Effect> e(new Effect(name));
        e->AddParameter("Shared", kind);
        e->AddParameter(name, ParameterKind::Float);
        return e;
    };
    // The second "A" is dropped as a duplicate name. "C" wants "Shared" as an integer where the
    // others have a float, so the whole effect is refused and its own parameter "C" does not
    // appear either. The remaining effects come out sorted by name, not in the order given.
    EffectGroup group({make("B", ParameterKind::Float), make("A", ParameterKind::Float),
                       make("A", ParameterKind::Float), make("C", ParameterKind::Integer)});
    ASSERT_EQ(group.GetEffects().size(), 2u);
    EXPECT_EQ(group.GetEffects()[0]->GetName(), "A");
    EXPECT_EQ(group.GetEffects()[1]->GetName(), "B");
    std::string names;
    for (const auto& p : group.GetParameters())
        names += p.name->GetText() + " ";
    EXPECT_EQ(names, "A B Shared ");
}
