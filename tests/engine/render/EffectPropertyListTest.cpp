/*
 * Builds property lists from specs, chains them through parents and checks where values land.
 * Creating a list gives a property an index into the value block of its kind, unless the parent
 * chain already has the name, in which case the ancestor's property is shared. Reads and writes
 * then go through the property that FindProperty returns, so a change made from a child list
 * reaches the ancestor. The value accessors give null for a kind that does not match.
 */
#include "engine/render/EffectPropertyList.h"
#include "engine/models/Mesh.h"
#include "tests/engine/render/FakeTexture.h"

#include <gtest/gtest.h>

using namespace Brimsel;

namespace {

// A null parent makes the list the top of its chain. A given parent has to be complete already,
// because Create decides from its names which descriptions get a property here.
SmartPtr<SharedEffectProperties> MakeList(const std::vector<PropertySpec>& descriptions,
                                          SmartPtr<SharedEffectProperties> parent = nullptr)
{
    SmartPtr<SharedEffectProperties> list(new SharedEffectProperties());
    list->Create(descriptions, parent);
    return list;
}

}  // namespace

TEST(EffectPropertyList, ValuesTakeIndicesInSpecOrderWhateverTheSortedOrder)
{
    SmartPtr<SharedEffectProperties> mesh = MakeList(GetMeshMatrixSchema());
    EXPECT_EQ(mesh->GetValueBlock().Count(ParameterKind::Matrix), 4u);
    const char* names[] = {"World", "SceneCamera.View", "SceneCamera.Projection", "WorldViewProjection"};
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(mesh->FindProperty(names[i])->GetIndex(), i) << names[i];
    // Sorted by bytes: capitals first, a prefix before its extension.
    ASSERT_EQ(mesh->GetProperties().size(), 4u);
    EXPECT_EQ(mesh->GetProperties()[0].GetName()->GetText(), "SceneCamera.Projection");
    EXPECT_EQ(mesh->GetProperties()[2].GetName()->GetText(), "World");
    EXPECT_EQ(mesh->GetProperties()[3].GetName()->GetText(), "WorldViewProjection");

    // An array takes consecutive slots: three elements of UVWOffset fill 0 to 2, so Ambience
    // starts at 3 and the block holds four values. Alphabetical order would have put Ambience at
    // 0.
    SmartPtr<SharedEffectProperties> mixed = MakeList(
        {MakePropertySpec("UVWOffset", ParameterKind::Float3, 3), MakePropertySpec("Ambience", ParameterKind::Float3)});
    EXPECT_EQ(mixed->FindProperty("UVWOffset")->GetIndex(), 0u);
    EXPECT_EQ(mixed->FindProperty("Ambience")->GetIndex(), 3u);
    EXPECT_EQ(mixed->GetValueBlock().Count(ParameterKind::Float3), 4u);
}

TEST(EffectPropertyList, LookupsWalkTheChainAndNamesAreCaseSensitive)
{
    SmartPtr<SharedEffectProperties> mesh = MakeList(GetMeshMatrixSchema());
    SmartPtr<SharedEffectProperties> material = MakeList(
        {MakePropertySpec("World", ParameterKind::Float), MakePropertySpec("DiffuseMap", ParameterKind::Texture2D)},
        mesh);
    EffectPropertyList geometry;
    geometry.Create(
        {MakePropertySpec("DiffuseMap", ParameterKind::Texture2D), MakePropertySpec("Extra", ParameterKind::Integer)},
        material);

    // The parent's "World" wins, whatever kind the child's description asked for.
    EXPECT_EQ(material->FindProperty("World"), mesh->FindProperty("World"));
    EXPECT_EQ(material->FindProperty("World")->GetKind(), ParameterKind::Matrix);
    EXPECT_EQ(geometry.FindProperty("DiffuseMap"), material->FindProperty("DiffuseMap"));
    // DiffuseMap resolves to the material's property, so Extra is the one description that adds a
    // property here.
    EXPECT_EQ(geometry.GetProperties().size(), 1u);
    EXPECT_EQ(geometry.FindProperty("diffusemap"), nullptr);
    EXPECT_EQ(geometry.FindProperty("Missing"), nullptr);

    // A texture set through the found property is seen by every list that shares it.
    SmartPtr<FakeTexture> texture(new FakeTexture());
    EXPECT_TRUE(geometry.FindProperty("DiffuseMap")->SetTexture(texture));
    EXPECT_EQ(material->FindProperty("DiffuseMap")->GetTexture().Get(), texture.Get());
    // One reference is the local pointer and the other is the shared property's slot; finding the
    // property through two lists adds none.
    EXPECT_EQ(texture->GetReferenceCount(), 2);
    EXPECT_FALSE(geometry.FindProperty("Extra")->SetTexture(texture));
    EXPECT_EQ(geometry.FindProperty("Extra")->GetTexture().Get(), nullptr);
}

TEST(EffectPropertyList, WritersCheckTheKind)
{
    SmartPtr<SharedEffectProperties> list =
        MakeList({MakePropertySpec("Alpha", ParameterKind::Float), MakePropertySpec("Ambience", ParameterKind::Float3),
                  MakePropertySpec("World", ParameterKind::Matrix)});
    EffectProperty* alpha = list->FindProperty("Alpha");
    EXPECT_EQ(alpha->Vector3(), nullptr);
    EXPECT_EQ(alpha->Bool(), nullptr);
    // Asserted rather than expected, because the next check dereferences the pointer.
    ASSERT_NE(alpha->Float(), nullptr);
    EXPECT_EQ(*alpha->Float(), 0.0f);

    Matrix44 m = Matrix44::Identity();
    m.m[3][0] = 5.0f;
    EffectPropertyList::SetMatrix(alpha, m);  // ignored
    EffectPropertyList::SetMatrix(list->FindProperty("World"), m);
    EXPECT_EQ(list->FindProperty("World")->Matrix()->m[3][0], 5.0f);
    EXPECT_EQ(*alpha->Float(), 0.0f);
}

TEST(EffectPropertyList, DestroyingAListReleasesItsTextures)
{
    SmartPtr<FakeTexture> texture(new FakeTexture());
    {
        // The inner scope destroys the list before the final count, which leaves the local
        // pointer's reference alone.
        SmartPtr<SharedEffectProperties> list = MakeList({MakePropertySpec("DiffuseMap", ParameterKind::Texture2D)});
        list->SetTexture(list->FindProperty("DiffuseMap")->GetIndex(), texture);
        EXPECT_EQ(list->GetTextureAt(0).Get(), texture.Get());
    }
    EXPECT_EQ(texture->GetReferenceCount(), 1);
}
